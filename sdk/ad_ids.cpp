#include "sdk/ad_ids.h"

#include "engine/core/process_state.h"

namespace ZebAdSdk {

NString AdIDs::AdmobBannerID;
NString AdIDs::AdmobNormalBannerID;
NString AdIDs::AdmobBigBannerID;
NString AdIDs::AdmobPanalBigBannerID;
NString AdIDs::AdmobLoadingBigBannerID;
NString AdIDs::AdmobVideoID;
NString AdIDs::UnityAdID;
NString AdIDs::StartAppID;
NString AdIDs::FBAnalyticID;
NString AdIDs::FBBannerID;
NString AdIDs::FBInterID;
NString AdIDs::FBInter_CustomID;
NString AdIDs::FBInter_AllID;
NString AdIDs::FBInterPanelID;
NString AdIDs::FBInterPanel_CustomID;
NString AdIDs::FBInterPanel_AllID;
NString AdIDs::FBInterExitID;
NString AdIDs::FBInterExit_CustomID;
NString AdIDs::FBInterExit_AllID;
NString AdIDs::FBVideoID;
NString AdIDs::FBVideoID_Custom;
NString AdIDs::FBVideoID_All;
NString AdIDs::FBNativeID;
NString AdIDs::FBNativeLoadingID;
NString AdIDs::FBNativeExitID;
NString AdIDs::FBNativePauseID;
NString AdIDs::FBNativeSucessID;
NString AdIDs::FBNativeFailID;
NString AdIDs::FBNativeFullScreenID;
NString AdIDs::FBNativeID_Custom;
NString AdIDs::FBNativeID_All;
NString AdIDs::FBNativeLoadingID_Custom;
NString AdIDs::FBNativeLoadingID_All;
NString AdIDs::FBNativeExitID_Custom;
NString AdIDs::FBNativeExitID_All;
NString AdIDs::FBNativePauseID_Custom;
NString AdIDs::FBNativePauseID_All;
NString AdIDs::FBNativeSucessID_Custom;
NString AdIDs::FBNativeSucessID_All;
NString AdIDs::FBNativeFailID_Custom;
NString AdIDs::FBNativeFailID_All;
NString AdIDs::NativeGameName;
NString AdIDs::NativeURL;
NString AdIDs::LocalNativeGameName;
NString AdIDs::LocalNativeURL;
NString AdIDs::AppName;
NString AdIDs::AppBundleID;
NString AdIDs::AdmobInterID;
NString AdIDs::AdmobInter_CustomID;
NString AdIDs::AdmobInter_HighID;
NString AdIDs::AdmobNative;
NString AdIDs::LeadboltAppTrackerID;
NString AdIDs::HeyZapPublisherKey;
NString AdIDs::FlurryID;
NString AdIDs::GoogleAnalyticsID;
NString AdIDs::ChartAppID;
NString AdIDs::ChartSignID;
NString AdIDs::IronSourceId;
NString AdIDs::AppLovinId;
NString AdIDs::NativeTitle;
NString AdIDs::NativeBodyText;

// The one string here with a starting value. The number is held as text, so it has to be converted
// before any arithmetic.
NString AdIDs::AdDelayValue = "1";
// Both counts begin at 0 in each new process.
int AdIDs::NativePopupCount = 0;
int AdIDs::LocalNativePopupCount = 0;

// Back to their first values at each engine shutdown.
const engine::KeepsInitialValues kIdsAtStart{
    AdIDs::AdmobBannerID, AdIDs::AdmobNormalBannerID,
    AdIDs::AdmobBigBannerID, AdIDs::AdmobPanalBigBannerID, AdIDs::AdmobLoadingBigBannerID, AdIDs::AdmobVideoID,
    AdIDs::UnityAdID, AdIDs::StartAppID, AdIDs::FBAnalyticID, AdIDs::FBBannerID, AdIDs::FBInterID,
    AdIDs::FBInter_CustomID, AdIDs::FBInter_AllID, AdIDs::FBInterPanelID, AdIDs::FBInterPanel_CustomID,
    AdIDs::FBInterPanel_AllID, AdIDs::FBInterExitID, AdIDs::FBInterExit_CustomID, AdIDs::FBInterExit_AllID,
    AdIDs::FBVideoID, AdIDs::FBVideoID_Custom, AdIDs::FBVideoID_All, AdIDs::FBNativeID, AdIDs::FBNativeLoadingID,
    AdIDs::FBNativeExitID, AdIDs::FBNativePauseID, AdIDs::FBNativeSucessID, AdIDs::FBNativeFailID,
    AdIDs::FBNativeFullScreenID, AdIDs::FBNativeID_Custom, AdIDs::FBNativeID_All, AdIDs::FBNativeLoadingID_Custom,
    AdIDs::FBNativeLoadingID_All, AdIDs::FBNativeExitID_Custom, AdIDs::FBNativeExitID_All,
    AdIDs::FBNativePauseID_Custom, AdIDs::FBNativePauseID_All, AdIDs::FBNativeSucessID_Custom,
    AdIDs::FBNativeSucessID_All, AdIDs::FBNativeFailID_Custom, AdIDs::FBNativeFailID_All, AdIDs::NativeGameName,
    AdIDs::NativeURL, AdIDs::LocalNativeGameName, AdIDs::LocalNativeURL, AdIDs::AppName, AdIDs::AppBundleID,
    AdIDs::AdmobInterID, AdIDs::AdmobInter_CustomID, AdIDs::AdmobInter_HighID, AdIDs::AdmobNative,
    AdIDs::LeadboltAppTrackerID, AdIDs::HeyZapPublisherKey, AdIDs::FlurryID, AdIDs::GoogleAnalyticsID,
    AdIDs::ChartAppID, AdIDs::ChartSignID, AdIDs::IronSourceId, AdIDs::AppLovinId, AdIDs::NativeTitle,
    AdIDs::NativeBodyText, AdIDs::AdDelayValue, AdIDs::NativePopupCount, AdIDs::LocalNativePopupCount};

}  // namespace ZebAdSdk
