// --dump-state section "store": every field of the ad configuration store.
#include "sdk/store_dump.h"

#include "engine/core/state_dump.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/marqel_ads.h"
#include "sdk/xml_kind.h"

namespace ZebAdSdk {

namespace {

void put(engine::JsonWriter& w, bool v) { w.value(v); }
void put(engine::JsonWriter& w, int v) { w.value(v); }
void put(engine::JsonWriter& w, const std::string& v) { w.value(v); }
void put(engine::JsonWriter& w, const NString& v) { w.value(v); }
template <class List>
void putList(engine::JsonWriter& w, const List& list) {
    w.beginArray();
    for (const auto& item : list) put(w, item);
    w.endArray();
}
void put(engine::JsonWriter& w, const std::vector<std::string>& v) { putList(w, v); }
template <std::size_t N>
void put(engine::JsonWriter& w, const std::array<NString, N>& v) { putList(w, v); }
void put(engine::JsonWriter& w, const NStringList& v) {
    if (!v) w.null();
    else putList(w, *v);
}

void writeStore(engine::JsonWriter& w) {
    w.beginObject();
    w.key("MarqelAds").beginObject();
    w.key("ZEB_SDK_Version"); put(w, MarqelAds::ZEB_SDK_Version);
    w.key("dataObj"); put(w, MarqelAds::dataObj);
    w.key("isDataRead"); put(w, MarqelAds::isDataRead);
    w.key("packageName"); put(w, MarqelAds::packageName);
    w.key("HaltEverything"); put(w, MarqelAds::HaltEverything);
    w.key("isadIDS_loadcounter"); put(w, MarqelAds::isadIDS_loadcounter);
    w.key("marqelAdsSdk_initialized"); put(w, MarqelAds::marqelAdsSdk_initialized);
    w.key("ScreenOrientation_Landscape"); put(w, MarqelAds::ScreenOrientation_Landscape);
    w.key("ScreenOrientation_Portrait"); put(w, MarqelAds::ScreenOrientation_Portrait);
    w.key("Current_ScreenOrientation"); put(w, MarqelAds::Current_ScreenOrientation);
    w.key("UR"); put(w, MarqelAds::UR);
    w.key("AUR"); put(w, MarqelAds::AUR);
    w.key("GUR"); put(w, MarqelAds::GUR);
    w.key("PackageA"); put(w, MarqelAds::PackageA);
    w.key("PackageB"); put(w, MarqelAds::PackageB);
    w.key("PackageC"); put(w, MarqelAds::PackageC);
    w.key("PackageD"); put(w, MarqelAds::PackageD);
    w.key("PackageE"); put(w, MarqelAds::PackageE);
    w.key("PackageF"); put(w, MarqelAds::PackageF);
    w.key("PackageG"); put(w, MarqelAds::PackageG);
    w.key("PackageH"); put(w, MarqelAds::PackageH);
    w.key("PackageI"); put(w, MarqelAds::PackageI);
    w.key("PackageJ"); put(w, MarqelAds::PackageJ);
    w.key("CrossPromoPackages"); put(w, MarqelAds::CrossPromoPackages);
    w.key("arrpackages"); put(w, MarqelAds::arrpackages);
    w.key("arlist"); put(w, MarqelAds::arlist);
    w.key("arlistgif"); put(w, MarqelAds::arlistgif);
    w.key("arlistfullinster"); put(w, MarqelAds::arlistfullinster);
    w.key("NativeGameNamePopupList"); put(w, MarqelAds::NativeGameNamePopupList);
    w.key("NativeGameLinkPopupList"); put(w, MarqelAds::NativeGameLinkPopupList);
    w.key("LocalNativeGameNamePopupList"); put(w, MarqelAds::LocalNativeGameNamePopupList);
    w.key("LocalNativeGameLinkPopupList"); put(w, MarqelAds::LocalNativeGameLinkPopupList);
    w.key("AdmobBigBanner"); put(w, MarqelAds::AdmobBigBanner);
    w.key("AdmobBigBannerSplash"); put(w, MarqelAds::AdmobBigBannerSplash);
    w.key("AdmobBigBannerLoading"); put(w, MarqelAds::AdmobBigBannerLoading);
    w.key("AdmobBigBannerPanel"); put(w, MarqelAds::AdmobBigBannerPanel);
    w.key("Ad_RoundRobin"); put(w, MarqelAds::Ad_RoundRobin);
    w.key("BannerAd_RoundRobin"); put(w, MarqelAds::BannerAd_RoundRobin);
    w.key("VideoAd_RoundRobin"); put(w, MarqelAds::VideoAd_RoundRobin);
    w.key("AdmobFill"); put(w, MarqelAds::AdmobFill);
    w.key("FBloadingFill"); put(w, MarqelAds::FBloadingFill);
    w.key("FBpanelFill"); put(w, MarqelAds::FBpanelFill);
    w.key("FBSplashFill"); put(w, MarqelAds::FBSplashFill);
    w.key("FBLevelFill"); put(w, MarqelAds::FBLevelFill);
    w.key("FBPauseFill"); put(w, MarqelAds::FBPauseFill);
    w.key("FBSucessFill"); put(w, MarqelAds::FBSucessFill);
    w.key("FBFailFill"); put(w, MarqelAds::FBFailFill);
    w.key("FBExitFill"); put(w, MarqelAds::FBExitFill);
    w.key("FBClickFill"); put(w, MarqelAds::FBClickFill);
    w.key("FBClickLoadingFill"); put(w, MarqelAds::FBClickLoadingFill);
    w.key("FBClickPanelFill"); put(w, MarqelAds::FBClickPanelFill);
    w.key("FBDelayFill"); put(w, MarqelAds::FBDelayFill);
    w.key("FBDelayLoadingFill"); put(w, MarqelAds::FBDelayLoadingFill);
    w.key("FBDelayPanelFill"); put(w, MarqelAds::FBDelayPanelFill);
    w.key("FBBtnInteractableFill"); put(w, MarqelAds::FBBtnInteractableFill);
    w.key("AD_DailyRewardFlag"); put(w, MarqelAds::AD_DailyRewardFlag);
    w.key("RatePanelMainD"); put(w, MarqelAds::RatePanelMainD);
    w.key("AD_FullScreenHomeFlag"); put(w, MarqelAds::AD_FullScreenHomeFlag);
    w.key("AD_NativePopupFlag"); put(w, MarqelAds::AD_NativePopupFlag);
    w.key("AD_WellcomeRewardFlag"); put(w, MarqelAds::AD_WellcomeRewardFlag);
    w.key("AD_DisableStartApp"); put(w, MarqelAds::AD_DisableStartApp);
    w.key("NativeLocalFlag"); put(w, MarqelAds::NativeLocalFlag);
    w.key("isBackFilledEnabled"); put(w, MarqelAds::isBackFilledEnabled);
    w.key("OverrideFlag"); put(w, MarqelAds::OverrideFlag);
    w.key("FBClickFillAdjustLoading"); put(w, MarqelAds::FBClickFillAdjustLoading);
    w.key("FBClickFillAdjustSplash"); put(w, MarqelAds::FBClickFillAdjustSplash);
    w.key("FBClickFillAdjustPanal"); put(w, MarqelAds::FBClickFillAdjustPanal);
    w.endObject();
    w.key("AdIDs").beginObject();
    w.key("AdmobBannerID"); put(w, AdIDs::AdmobBannerID);
    w.key("AdmobNormalBannerID"); put(w, AdIDs::AdmobNormalBannerID);
    w.key("AdmobBigBannerID"); put(w, AdIDs::AdmobBigBannerID);
    w.key("AdmobPanalBigBannerID"); put(w, AdIDs::AdmobPanalBigBannerID);
    w.key("AdmobLoadingBigBannerID"); put(w, AdIDs::AdmobLoadingBigBannerID);
    w.key("AdmobVideoID"); put(w, AdIDs::AdmobVideoID);
    w.key("UnityAdID"); put(w, AdIDs::UnityAdID);
    w.key("StartAppID"); put(w, AdIDs::StartAppID);
    w.key("FBAnalyticID"); put(w, AdIDs::FBAnalyticID);
    w.key("FBBannerID"); put(w, AdIDs::FBBannerID);
    w.key("FBInterID"); put(w, AdIDs::FBInterID);
    w.key("FBInter_CustomID"); put(w, AdIDs::FBInter_CustomID);
    w.key("FBInter_AllID"); put(w, AdIDs::FBInter_AllID);
    w.key("FBInterPanelID"); put(w, AdIDs::FBInterPanelID);
    w.key("FBInterPanel_CustomID"); put(w, AdIDs::FBInterPanel_CustomID);
    w.key("FBInterPanel_AllID"); put(w, AdIDs::FBInterPanel_AllID);
    w.key("FBInterExitID"); put(w, AdIDs::FBInterExitID);
    w.key("FBInterExit_CustomID"); put(w, AdIDs::FBInterExit_CustomID);
    w.key("FBInterExit_AllID"); put(w, AdIDs::FBInterExit_AllID);
    w.key("FBVideoID"); put(w, AdIDs::FBVideoID);
    w.key("FBVideoID_Custom"); put(w, AdIDs::FBVideoID_Custom);
    w.key("FBVideoID_All"); put(w, AdIDs::FBVideoID_All);
    w.key("FBNativeID"); put(w, AdIDs::FBNativeID);
    w.key("FBNativeLoadingID"); put(w, AdIDs::FBNativeLoadingID);
    w.key("FBNativeExitID"); put(w, AdIDs::FBNativeExitID);
    w.key("FBNativePauseID"); put(w, AdIDs::FBNativePauseID);
    w.key("FBNativeSucessID"); put(w, AdIDs::FBNativeSucessID);
    w.key("FBNativeFailID"); put(w, AdIDs::FBNativeFailID);
    w.key("FBNativeFullScreenID"); put(w, AdIDs::FBNativeFullScreenID);
    w.key("FBNativeID_Custom"); put(w, AdIDs::FBNativeID_Custom);
    w.key("FBNativeID_All"); put(w, AdIDs::FBNativeID_All);
    w.key("FBNativeLoadingID_Custom"); put(w, AdIDs::FBNativeLoadingID_Custom);
    w.key("FBNativeLoadingID_All"); put(w, AdIDs::FBNativeLoadingID_All);
    w.key("FBNativeExitID_Custom"); put(w, AdIDs::FBNativeExitID_Custom);
    w.key("FBNativeExitID_All"); put(w, AdIDs::FBNativeExitID_All);
    w.key("FBNativePauseID_Custom"); put(w, AdIDs::FBNativePauseID_Custom);
    w.key("FBNativePauseID_All"); put(w, AdIDs::FBNativePauseID_All);
    w.key("FBNativeSucessID_Custom"); put(w, AdIDs::FBNativeSucessID_Custom);
    w.key("FBNativeSucessID_All"); put(w, AdIDs::FBNativeSucessID_All);
    w.key("FBNativeFailID_Custom"); put(w, AdIDs::FBNativeFailID_Custom);
    w.key("FBNativeFailID_All"); put(w, AdIDs::FBNativeFailID_All);
    w.key("NativeGameName"); put(w, AdIDs::NativeGameName);
    w.key("NativeURL"); put(w, AdIDs::NativeURL);
    w.key("LocalNativeGameName"); put(w, AdIDs::LocalNativeGameName);
    w.key("LocalNativeURL"); put(w, AdIDs::LocalNativeURL);
    w.key("AppName"); put(w, AdIDs::AppName);
    w.key("AppBundleID"); put(w, AdIDs::AppBundleID);
    w.key("AdmobInterID"); put(w, AdIDs::AdmobInterID);
    w.key("AdmobInter_CustomID"); put(w, AdIDs::AdmobInter_CustomID);
    w.key("AdmobInter_HighID"); put(w, AdIDs::AdmobInter_HighID);
    w.key("AdmobNative"); put(w, AdIDs::AdmobNative);
    w.key("LeadboltAppTrackerID"); put(w, AdIDs::LeadboltAppTrackerID);
    w.key("HeyZapPublisherKey"); put(w, AdIDs::HeyZapPublisherKey);
    w.key("FlurryID"); put(w, AdIDs::FlurryID);
    w.key("GoogleAnalyticsID"); put(w, AdIDs::GoogleAnalyticsID);
    w.key("ChartAppID"); put(w, AdIDs::ChartAppID);
    w.key("ChartSignID"); put(w, AdIDs::ChartSignID);
    w.key("IronSourceId"); put(w, AdIDs::IronSourceId);
    w.key("AppLovinId"); put(w, AdIDs::AppLovinId);
    w.key("NativeTitle"); put(w, AdIDs::NativeTitle);
    w.key("NativeBodyText"); put(w, AdIDs::NativeBodyText);
    w.key("AdDelayValue"); put(w, AdIDs::AdDelayValue);
    w.key("NativePopupCount"); put(w, AdIDs::NativePopupCount);
    w.key("LocalNativePopupCount"); put(w, AdIDs::LocalNativePopupCount);
    w.endObject();
    w.key("AGameUtils").beginObject();
    w.key("PRODUCT_NAME"); put(w, AGameUtils::PRODUCT_NAME);
    w.key("PACKAGE_NAME"); put(w, AGameUtils::PACKAGE_NAME);
    // The pass phrase is a secret: only whether it is set shows.
    w.key("Cipher_Passwords"); put(w, std::string(AGameUtils::Cipher_Passwords.empty() ? "" : "(set)"));
    w.key("MORE_APPS_DN"); put(w, AGameUtils::MORE_APPS_DN);
    w.key("FLURRY_ID"); put(w, AGameUtils::FLURRY_ID);
    w.endObject();
    w.key("ni").beginArray();
    for (const auto& row : MarqelAds::ni.idnetowrk.adnetwork) {
        w.beginObject();
        w.key("mp_id").value(row.mp_id);
        w.key("network_adname").value(row.network_adname);
        w.key("netowrk_adorder").value(row.netowrk_adorder);
        w.endObject();
    }
    w.endArray();
    w.key("xmltype").value(static_cast<int>(xmltype));
    w.endObject();
}

}  // namespace

void registerStoreDump() { engine::StateDump::addSection("store", writeStore); }

}  // namespace ZebAdSdk
