/*
 * Gives the configured identifiers and popup texts one static home that lasts until a later record
 * overwrites it. The section readers of the document reader write the fields, and a completed read
 * also copies StartAppID to the preferences. Some fields are set on each section A read, taking a
 * default or a more general identifier when their attribute is absent; others are assigned only
 * when it is present, so they may still hold an earlier record's value.
 */
#pragma once
// Ad-network identifiers and the new-game popup texts, as the configuration documents give them.
// Identifiers are null until a document sets them: null means "not configured", unlike "".
#include "sdk/nstring.h"

namespace ZebAdSdk {

class AdIDs {
public:
    static NString AdmobBannerID;
    static NString AdmobNormalBannerID;
    static NString AdmobBigBannerID;
    static NString AdmobPanalBigBannerID;
    static NString AdmobLoadingBigBannerID;
    static NString AdmobVideoID;
    static NString UnityAdID;
    static NString StartAppID;
    static NString FBAnalyticID;
    static NString FBBannerID;
    static NString FBInterID;
    static NString FBInter_CustomID;
    static NString FBInter_AllID;
    static NString FBInterPanelID;
    static NString FBInterPanel_CustomID;
    static NString FBInterPanel_AllID;
    static NString FBInterExitID;
    static NString FBInterExit_CustomID;
    static NString FBInterExit_AllID;
    static NString FBVideoID;
    static NString FBVideoID_Custom;
    static NString FBVideoID_All;
    static NString FBNativeID;
    static NString FBNativeLoadingID;
    static NString FBNativeExitID;
    static NString FBNativePauseID;
    static NString FBNativeSucessID;
    static NString FBNativeFailID;
    static NString FBNativeFullScreenID;
    static NString FBNativeID_Custom;
    static NString FBNativeID_All;
    static NString FBNativeLoadingID_Custom;
    static NString FBNativeLoadingID_All;
    static NString FBNativeExitID_Custom;
    static NString FBNativeExitID_All;
    static NString FBNativePauseID_Custom;
    static NString FBNativePauseID_All;
    static NString FBNativeSucessID_Custom;
    static NString FBNativeSucessID_All;
    static NString FBNativeFailID_Custom;
    static NString FBNativeFailID_All;
    // Name and link of one popup list entry, picked at the same random index. Both keep their old
    // values when the list is empty.
    static NString NativeGameName;
    static NString NativeURL;
    static NString LocalNativeGameName;
    static NString LocalNativeURL;
    static NString AppName;
    static NString AppBundleID;
    static NString AdmobInterID;
    static NString AdmobInter_CustomID;
    static NString AdmobInter_HighID;
    static NString AdmobNative;
    // Stored after MarqelAds::decryptID; the other identifiers are kept as the document spells
    // them.
    static NString LeadboltAppTrackerID;
    static NString HeyZapPublisherKey;
    static NString FlurryID;
    static NString GoogleAnalyticsID;
    static NString ChartAppID;
    static NString ChartSignID;
    static NString IronSourceId;
    static NString AppLovinId;
    static NString NativeTitle;
    static NString NativeBodyText;

    static NString AdDelayValue;  // seconds before an ad call, as text
    // Length of the matching name and link lists, 0 when the count attribute is absent.
    static int NativePopupCount;
    static int LocalNativePopupCount;
};

}  // namespace ZebAdSdk
