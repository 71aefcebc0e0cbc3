#pragma once
// The shared ad configuration: switches, promoted-app lists, document addresses, the network order
// table and the reader's state. Written by the configuration documents, read directly by the ad,
// promotion and reward code; nothing here is saved.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "sdk/iuser_in_icentivized_callback.h"
#include "sdk/native_inster_ad_order.h"
#include "sdk/nstring.h"

namespace pugi { class xml_document; }

namespace ZebAdSdk {

class NetworkHandler;

class MarqelAds {
public:
    // Reader and fetch state.
    static std::string ZEB_SDK_Version;
    static NString dataObj;
    static bool isDataRead;
    static std::shared_ptr<pugi::xml_document> xmlObj;  // last parsed document; null before any
    static NString packageName;
    static bool HaltEverything;
    static int isadIDS_loadcounter;  // 0 none (or consumed), 1 failed or offline, 2 a document arrived
    static bool marqelAdsSdk_initialized;
    static int ScreenOrientation_Landscape;
    static int ScreenOrientation_Portrait;
    static int Current_ScreenOrientation;

    // Addresses and promoted packages.
    static std::string UR;
    static std::string AUR;
    static std::string GUR;
    static std::string PackageA, PackageB, PackageC, PackageD, PackageE;
    static std::string PackageF, PackageG, PackageH, PackageI, PackageJ;
    static NString CrossPromoPackages;

    // Promoted-app lists.
    static std::array<NString, 10> arrpackages;
    static std::vector<std::string> arlist;
    static std::vector<std::string> arlistgif;
    static std::vector<std::string> arlistfullinster;
    static NStringList NativeGameNamePopupList;
    static NStringList NativeGameLinkPopupList;
    static NStringList LocalNativeGameNamePopupList;
    static NStringList LocalNativeGameLinkPopupList;

    // Switches.
    static bool AdmobBigBanner;
    static bool AdmobBigBannerSplash;
    static bool AdmobBigBannerLoading;
    static bool AdmobBigBannerPanel;
    static bool Ad_RoundRobin;
    static bool BannerAd_RoundRobin;
    static bool VideoAd_RoundRobin;
    static bool AdmobFill;
    // Full-screen pacing, 0 for none: whole seconds of unscaled time from the last full-screen ad
    // leaving the screen, full-screen ads per session, whole seconds from a level end to the next
    // level start's ad.
    static int FullScreenMinGap;
    static int FullScreenCap;
    static int LevelStartGapAfterEnd;
    static bool FBloadingFill, FBpanelFill, FBSplashFill, FBLevelFill, FBPauseFill, FBSucessFill, FBFailFill,
        FBExitFill;
    static bool FBClickFill;
    static bool FBClickLoadingFill, FBClickPanelFill;
    static bool FBDelayFill, FBDelayLoadingFill, FBDelayPanelFill;
    static bool FBBtnInteractableFill;
    static bool AD_DailyRewardFlag;
    static bool RatePanelMainD;
    static bool AD_FullScreenHomeFlag;
    static bool AD_NativePopupFlag;
    static bool AD_WellcomeRewardFlag;
    static bool AD_DisableStartApp;
    static bool NativeLocalFlag;
    static bool isBackFilledEnabled;
    static bool OverrideFlag;

    // Tuning strings.
    static std::string FBClickFillAdjustLoading;
    static std::string FBClickFillAdjustSplash;
    static std::string FBClickFillAdjustPanal;

    static NativeInsterAdOrder ni;
    static IuserInIcentivizedCallback* callbackObj;

    // Configuration fetch (defined with the fetch code).
    static void setConfig(bool debugMode, const std::string& mpackageName, const std::string& AppName,
                          const std::string& AppBundleVersion, NetworkHandler* networkHandObj,
                          int screen_Orientation);
    static void init(const NString& data);
    static void setDataObj(const std::string& obj);
    static NString getaddsurlpackage();

    // Document reader. The reading operations throw DocumentError where a document cannot be read
    // further; fields stored before that point keep their new values.
    static void temp_parsingxml(const std::string& obj);
    static void ParseJson();
    static void getIDs();
    static void setdata_orderstring(int mp_id, const std::string& settempadorderstring);
    static NString GetProductName(const NString& getstringname);
    static bool isapppresent(const std::string& appname);
    static void InitializeAllAdNetworks();

    // A per-install identifier, made once and kept under "getUniqueIDs".
    static std::string getUniqueID();
    // Hands a rewarded video's reward to callbackObj, when one is registered.
    static void VideoAdRewardedEvent(int amount);

    // Undoes the pair swap of a scrambled identifier; "" for 4 characters or fewer.
    static std::string decryptID(const std::string& val);

    // Package ids come from remote documents and name files in the persistent-data folder: only
    // a plain file name (no separators, no "..", no control characters) may be used as one.
    static bool isSafePackageFileName(const NString& packageId);
};

}  // namespace ZebAdSdk
