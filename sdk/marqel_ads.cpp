#include "sdk/marqel_ads.h"

#include <utility>

#include "engine/core/process_state.h"
#include "sdk/utils_zeb_sdk.h"

namespace ZebAdSdk {

std::string MarqelAds::ZEB_SDK_Version = "Version 3.4 Updated on 30/9/2015";
NString MarqelAds::dataObj;
bool MarqelAds::isDataRead = false;
std::shared_ptr<pugi::xml_document> MarqelAds::xmlObj;
NString MarqelAds::packageName;
bool MarqelAds::HaltEverything = false;
int MarqelAds::isadIDS_loadcounter = 0;
bool MarqelAds::marqelAdsSdk_initialized = false;
int MarqelAds::ScreenOrientation_Landscape = 1;
int MarqelAds::ScreenOrientation_Portrait = 2;
int MarqelAds::Current_ScreenOrientation = 1;

std::string MarqelAds::UR;
std::string MarqelAds::AUR;
std::string MarqelAds::GUR;
std::string MarqelAds::PackageA, MarqelAds::PackageB, MarqelAds::PackageC, MarqelAds::PackageD,
    MarqelAds::PackageE;
std::string MarqelAds::PackageF, MarqelAds::PackageG, MarqelAds::PackageH, MarqelAds::PackageI,
    MarqelAds::PackageJ;
NString MarqelAds::CrossPromoPackages;

std::array<NString, 10> MarqelAds::arrpackages;
std::vector<std::string> MarqelAds::arlist;
std::vector<std::string> MarqelAds::arlistgif;
std::vector<std::string> MarqelAds::arlistfullinster;
NStringList MarqelAds::NativeGameNamePopupList;
NStringList MarqelAds::NativeGameLinkPopupList;
NStringList MarqelAds::LocalNativeGameNamePopupList;
NStringList MarqelAds::LocalNativeGameLinkPopupList;

bool MarqelAds::AdmobBigBanner = false;
bool MarqelAds::AdmobBigBannerSplash = true;
bool MarqelAds::AdmobBigBannerLoading = true;
bool MarqelAds::AdmobBigBannerPanel = true;
bool MarqelAds::Ad_RoundRobin = false;
bool MarqelAds::BannerAd_RoundRobin = false;
bool MarqelAds::VideoAd_RoundRobin = false;
bool MarqelAds::AdmobFill = false;
bool MarqelAds::FBloadingFill = false, MarqelAds::FBpanelFill = false, MarqelAds::FBSplashFill = false,
     MarqelAds::FBLevelFill = false, MarqelAds::FBPauseFill = false, MarqelAds::FBSucessFill = false,
     MarqelAds::FBFailFill = false, MarqelAds::FBExitFill = false;
bool MarqelAds::FBClickFill = false;
bool MarqelAds::FBClickLoadingFill = false, MarqelAds::FBClickPanelFill = false;
bool MarqelAds::FBDelayFill = false, MarqelAds::FBDelayLoadingFill = false, MarqelAds::FBDelayPanelFill = false;
bool MarqelAds::FBBtnInteractableFill = false;
bool MarqelAds::AD_DailyRewardFlag = false;
bool MarqelAds::RatePanelMainD = false;
bool MarqelAds::AD_FullScreenHomeFlag = false;
bool MarqelAds::AD_NativePopupFlag = false;
bool MarqelAds::AD_WellcomeRewardFlag = false;
bool MarqelAds::AD_DisableStartApp = false;
bool MarqelAds::NativeLocalFlag = false;
bool MarqelAds::isBackFilledEnabled = false;
bool MarqelAds::OverrideFlag = false;

std::string MarqelAds::FBClickFillAdjustLoading;
std::string MarqelAds::FBClickFillAdjustSplash;
std::string MarqelAds::FBClickFillAdjustPanal;

NativeInsterAdOrder MarqelAds::ni;
IuserInIcentivizedCallback* MarqelAds::callbackObj = nullptr;

// The whole store back to its first values at each engine shutdown. A stand-in until the store
// has a reset of its own.
const engine::KeepsInitialValues kStoreAtStart{
    MarqelAds::ZEB_SDK_Version, MarqelAds::dataObj,
    MarqelAds::isDataRead, MarqelAds::xmlObj, MarqelAds::packageName, MarqelAds::HaltEverything,
    MarqelAds::isadIDS_loadcounter, MarqelAds::marqelAdsSdk_initialized, MarqelAds::ScreenOrientation_Landscape,
    MarqelAds::ScreenOrientation_Portrait, MarqelAds::Current_ScreenOrientation, MarqelAds::UR, MarqelAds::AUR,
    MarqelAds::GUR, MarqelAds::PackageA, MarqelAds::PackageB, MarqelAds::PackageC, MarqelAds::PackageD,
    MarqelAds::PackageE, MarqelAds::PackageF, MarqelAds::PackageG, MarqelAds::PackageH, MarqelAds::PackageI,
    MarqelAds::PackageJ, MarqelAds::CrossPromoPackages, MarqelAds::arrpackages, MarqelAds::arlist, MarqelAds::arlistgif,
    MarqelAds::arlistfullinster, MarqelAds::NativeGameNamePopupList, MarqelAds::NativeGameLinkPopupList,
    MarqelAds::LocalNativeGameNamePopupList, MarqelAds::LocalNativeGameLinkPopupList, MarqelAds::AdmobBigBanner,
    MarqelAds::AdmobBigBannerSplash, MarqelAds::AdmobBigBannerLoading, MarqelAds::AdmobBigBannerPanel,
    MarqelAds::Ad_RoundRobin, MarqelAds::BannerAd_RoundRobin, MarqelAds::VideoAd_RoundRobin, MarqelAds::AdmobFill,
    MarqelAds::FBloadingFill, MarqelAds::FBpanelFill, MarqelAds::FBSplashFill, MarqelAds::FBLevelFill,
    MarqelAds::FBPauseFill, MarqelAds::FBSucessFill, MarqelAds::FBFailFill, MarqelAds::FBExitFill,
    MarqelAds::FBClickFill, MarqelAds::FBClickLoadingFill, MarqelAds::FBClickPanelFill, MarqelAds::FBDelayFill,
    MarqelAds::FBDelayLoadingFill, MarqelAds::FBDelayPanelFill, MarqelAds::FBBtnInteractableFill,
    MarqelAds::AD_DailyRewardFlag, MarqelAds::RatePanelMainD, MarqelAds::AD_FullScreenHomeFlag,
    MarqelAds::AD_NativePopupFlag, MarqelAds::AD_WellcomeRewardFlag, MarqelAds::AD_DisableStartApp,
    MarqelAds::NativeLocalFlag, MarqelAds::isBackFilledEnabled, MarqelAds::OverrideFlag,
    MarqelAds::FBClickFillAdjustLoading, MarqelAds::FBClickFillAdjustSplash, MarqelAds::FBClickFillAdjustPanal,
    MarqelAds::ni, MarqelAds::callbackObj};

std::string MarqelAds::decryptID(const std::string& val) {
    if (val.size() <= 4) {
        UtilsZebSdk::Log("Unable to Decrypt ID. Please verify the Encrypted IDs.");
        return "";
    }
    // The first character stays; an even-length value also keeps its last one, so the part in
    // between always has an even length and swaps pair by pair.
    std::string out = val;
    const std::size_t middleEnd = val.size() % 2 == 0 ? val.size() - 1 : val.size();
    for (std::size_t i = 1; i + 1 < middleEnd; i += 2)
        std::swap(out[i], out[i + 1]);
    return out;
}

bool MarqelAds::isSafePackageFileName(const NString& packageId) {
    if (!packageId || packageId->empty()) return false;
    if (packageId->find("..") != std::string::npos) return false;
    for (char c : *packageId) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace ZebAdSdk
