#include "app/cipher_check.h"

#include <array>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/io/log.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/document_error.h"
#include "sdk/document_reader_internal.h"
#include "sdk/marqel_ads.h"
#include "startup/marqellocal.h"

namespace {

using ZebAdSdk::AdIDs;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::NString;
using ZebAdSdk::XML;

constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

const char* kindName(XML kind) {
    switch (kind) {
        case XML::Local: return "local";
        case XML::AGlobal: return "account";
        case XML::Global: return "global";
    }
    return "?";
}

bool parseKind(const std::string& text, XML& kind) {
    if (text == "local") kind = XML::Local;
    else if (text == "account") kind = XML::AGlobal;
    else if (text == "global") kind = XML::Global;
    else return false;
    return true;
}

std::string show(const NString& value) { return value ? "\"" + *value + "\"" : "null"; }

std::string show(const ZebAdSdk::NStringList& list) {
    if (!list) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < list->size(); ++i) out += (i ? ", " : "") + show((*list)[i]);
    return out + "]";
}

std::string show(const std::vector<std::string>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? ", \"" : "\"") + list[i] + "\"";
    return out + "]";
}

void printSwitches() {
    const std::vector<std::pair<const char*, const bool*>> switches{
        {"AdmobBigBanner", &MarqelAds::AdmobBigBanner},
        {"AdmobBigBannerSplash", &MarqelAds::AdmobBigBannerSplash},
        {"AdmobBigBannerLoading", &MarqelAds::AdmobBigBannerLoading},
        {"AdmobBigBannerPanel", &MarqelAds::AdmobBigBannerPanel},
        {"Ad_RoundRobin", &MarqelAds::Ad_RoundRobin},
        {"BannerAd_RoundRobin", &MarqelAds::BannerAd_RoundRobin},
        {"VideoAd_RoundRobin", &MarqelAds::VideoAd_RoundRobin},
        {"AdmobFill", &MarqelAds::AdmobFill},
        {"FBloadingFill", &MarqelAds::FBloadingFill},
        {"FBpanelFill", &MarqelAds::FBpanelFill},
        {"FBSplashFill", &MarqelAds::FBSplashFill},
        {"FBLevelFill", &MarqelAds::FBLevelFill},
        {"FBPauseFill", &MarqelAds::FBPauseFill},
        {"FBSucessFill", &MarqelAds::FBSucessFill},
        {"FBFailFill", &MarqelAds::FBFailFill},
        {"FBExitFill", &MarqelAds::FBExitFill},
        {"FBClickFill", &MarqelAds::FBClickFill},
        {"FBClickLoadingFill", &MarqelAds::FBClickLoadingFill},
        {"FBClickPanelFill", &MarqelAds::FBClickPanelFill},
        {"FBDelayFill", &MarqelAds::FBDelayFill},
        {"FBDelayLoadingFill", &MarqelAds::FBDelayLoadingFill},
        {"FBDelayPanelFill", &MarqelAds::FBDelayPanelFill},
        {"FBBtnInteractableFill", &MarqelAds::FBBtnInteractableFill},
        {"AD_DailyRewardFlag", &MarqelAds::AD_DailyRewardFlag},
        {"RatePanelMainD", &MarqelAds::RatePanelMainD},
        {"AD_FullScreenHomeFlag", &MarqelAds::AD_FullScreenHomeFlag},
        {"AD_NativePopupFlag", &MarqelAds::AD_NativePopupFlag},
        {"AD_WellcomeRewardFlag", &MarqelAds::AD_WellcomeRewardFlag},
        {"AD_DisableStartApp", &MarqelAds::AD_DisableStartApp},
        {"NativeLocalFlag", &MarqelAds::NativeLocalFlag},
        {"isBackFilledEnabled", &MarqelAds::isBackFilledEnabled},
        {"OverrideFlag", &MarqelAds::OverrideFlag},
    };
    std::cout << "Switches:\n";
    for (const auto& [name, value] : switches) std::cout << "  " << name << " = " << (*value ? "true" : "false") << "\n";
}

void printIdentifiers() {
    const std::vector<std::pair<const char*, const NString*>> ids{
        {"AdmobBannerID", &AdIDs::AdmobBannerID},
        {"AdmobNormalBannerID", &AdIDs::AdmobNormalBannerID},
        {"AdmobBigBannerID", &AdIDs::AdmobBigBannerID},
        {"AdmobPanalBigBannerID", &AdIDs::AdmobPanalBigBannerID},
        {"AdmobLoadingBigBannerID", &AdIDs::AdmobLoadingBigBannerID},
        {"AdmobVideoID", &AdIDs::AdmobVideoID},
        {"UnityAdID", &AdIDs::UnityAdID},
        {"StartAppID", &AdIDs::StartAppID},
        {"FBAnalyticID", &AdIDs::FBAnalyticID},
        {"FBBannerID", &AdIDs::FBBannerID},
        {"FBInterID", &AdIDs::FBInterID},
        {"FBInter_CustomID", &AdIDs::FBInter_CustomID},
        {"FBInter_AllID", &AdIDs::FBInter_AllID},
        {"FBInterPanelID", &AdIDs::FBInterPanelID},
        {"FBInterPanel_CustomID", &AdIDs::FBInterPanel_CustomID},
        {"FBInterPanel_AllID", &AdIDs::FBInterPanel_AllID},
        {"FBInterExitID", &AdIDs::FBInterExitID},
        {"FBInterExit_CustomID", &AdIDs::FBInterExit_CustomID},
        {"FBInterExit_AllID", &AdIDs::FBInterExit_AllID},
        {"FBVideoID", &AdIDs::FBVideoID},
        {"FBVideoID_Custom", &AdIDs::FBVideoID_Custom},
        {"FBVideoID_All", &AdIDs::FBVideoID_All},
        {"FBNativeID", &AdIDs::FBNativeID},
        {"FBNativeLoadingID", &AdIDs::FBNativeLoadingID},
        {"FBNativeExitID", &AdIDs::FBNativeExitID},
        {"FBNativePauseID", &AdIDs::FBNativePauseID},
        {"FBNativeSucessID", &AdIDs::FBNativeSucessID},
        {"FBNativeFailID", &AdIDs::FBNativeFailID},
        {"FBNativeFullScreenID", &AdIDs::FBNativeFullScreenID},
        {"FBNativeID_Custom", &AdIDs::FBNativeID_Custom},
        {"FBNativeID_All", &AdIDs::FBNativeID_All},
        {"FBNativeLoadingID_Custom", &AdIDs::FBNativeLoadingID_Custom},
        {"FBNativeLoadingID_All", &AdIDs::FBNativeLoadingID_All},
        {"FBNativeExitID_Custom", &AdIDs::FBNativeExitID_Custom},
        {"FBNativeExitID_All", &AdIDs::FBNativeExitID_All},
        {"FBNativePauseID_Custom", &AdIDs::FBNativePauseID_Custom},
        {"FBNativePauseID_All", &AdIDs::FBNativePauseID_All},
        {"FBNativeSucessID_Custom", &AdIDs::FBNativeSucessID_Custom},
        {"FBNativeSucessID_All", &AdIDs::FBNativeSucessID_All},
        {"FBNativeFailID_Custom", &AdIDs::FBNativeFailID_Custom},
        {"FBNativeFailID_All", &AdIDs::FBNativeFailID_All},
        {"NativeGameName", &AdIDs::NativeGameName},
        {"NativeURL", &AdIDs::NativeURL},
        {"LocalNativeGameName", &AdIDs::LocalNativeGameName},
        {"LocalNativeURL", &AdIDs::LocalNativeURL},
        {"AppName", &AdIDs::AppName},
        {"AppBundleID", &AdIDs::AppBundleID},
        {"AdmobInterID", &AdIDs::AdmobInterID},
        {"AdmobInter_CustomID", &AdIDs::AdmobInter_CustomID},
        {"AdmobInter_HighID", &AdIDs::AdmobInter_HighID},
        {"AdmobNative", &AdIDs::AdmobNative},
        {"LeadboltAppTrackerID", &AdIDs::LeadboltAppTrackerID},
        {"HeyZapPublisherKey", &AdIDs::HeyZapPublisherKey},
        {"FlurryID", &AdIDs::FlurryID},
        {"GoogleAnalyticsID", &AdIDs::GoogleAnalyticsID},
        {"ChartAppID", &AdIDs::ChartAppID},
        {"ChartSignID", &AdIDs::ChartSignID},
        {"IronSourceId", &AdIDs::IronSourceId},
        {"AppLovinId", &AdIDs::AppLovinId},
        {"NativeTitle", &AdIDs::NativeTitle},
        {"NativeBodyText", &AdIDs::NativeBodyText},
        {"AdDelayValue", &AdIDs::AdDelayValue},
    };
    std::cout << "Identifiers and texts:\n";
    for (const auto& [name, value] : ids) std::cout << "  " << name << " = " << show(*value) << "\n";
    std::cout << "  NativePopupCount = " << AdIDs::NativePopupCount << "\n"
              << "  LocalNativePopupCount = " << AdIDs::LocalNativePopupCount << "\n";
}

void printAddressesAndLists() {
    std::cout << "Addresses and promoted apps:\n"
              << "  UR = \"" << MarqelAds::UR << "\"\n"
              << "  AUR = \"" << MarqelAds::AUR << "\"\n"
              << "  MORE_APPS_DN = \"" << ZebAdSdk::AGameUtils::MORE_APPS_DN << "\"\n"
              << "  FLURRY_ID = \"" << ZebAdSdk::AGameUtils::FLURRY_ID << "\"\n"
              << "  FBClickFillAdjustSplash = \"" << MarqelAds::FBClickFillAdjustSplash << "\"\n"
              << "  FBClickFillAdjustPanal = \"" << MarqelAds::FBClickFillAdjustPanal << "\"\n"
              << "  FBClickFillAdjustLoading = \"" << MarqelAds::FBClickFillAdjustLoading << "\"\n"
              << "  CrossPromoPackages = " << show(MarqelAds::CrossPromoPackages) << "\n";
    const std::array<const std::string*, 10> packages{
        &MarqelAds::PackageA, &MarqelAds::PackageB, &MarqelAds::PackageC, &MarqelAds::PackageD, &MarqelAds::PackageE,
        &MarqelAds::PackageF, &MarqelAds::PackageG, &MarqelAds::PackageH, &MarqelAds::PackageI, &MarqelAds::PackageJ};
    for (std::size_t i = 0; i < packages.size(); ++i)
        std::cout << "  Package" << static_cast<char>('A' + i) << " = \"" << *packages[i] << "\"\n";
    std::cout << "  arrpackages = " << show(ZebAdSdk::NStringList(std::vector<NString>(
                                           MarqelAds::arrpackages.begin(), MarqelAds::arrpackages.end())))
              << "\n"
              << "  arlist = " << show(MarqelAds::arlist) << "\n"
              << "  arlistgif = " << show(MarqelAds::arlistgif) << "\n"
              << "  arlistfullinster = " << show(MarqelAds::arlistfullinster) << "\n"
              << "  NativeGameNamePopupList = " << show(MarqelAds::NativeGameNamePopupList) << "\n"
              << "  NativeGameLinkPopupList = " << show(MarqelAds::NativeGameLinkPopupList) << "\n"
              << "  LocalNativeGameNamePopupList = " << show(MarqelAds::LocalNativeGameNamePopupList) << "\n"
              << "  LocalNativeGameLinkPopupList = " << show(MarqelAds::LocalNativeGameLinkPopupList) << "\n";
}

void printOrders() {
    constexpr std::array<const char*, 9> placements{"selection", "GP", "exit", "banner", "rewarded video",
                                                    "native loading", "native splash", "native panel", "splash"};
    std::cout << "Network orders:\n";
    for (int p = 0; p < static_cast<int>(placements.size()); ++p) {
        std::string names;
        for (const auto& row : MarqelAds::ni.idnetowrk.adnetwork)
            if (row.mp_id == p) names += (names.empty() ? "" : ", ") + std::to_string(row.netowrk_adorder) + ":\"" +
                                         row.network_adname + "\"";
        std::cout << "  " << p << " " << placements[static_cast<std::size_t>(p)] << ": "
                  << (names.empty() ? "(none)" : names) << "\n";
    }
}

}  // namespace

int runCheck(const std::string& file, const std::map<std::string, std::string>& options) {
    XML kind = XML::Local;
    const auto kindOption = options.find("kind");
    if (kindOption == options.end() || !parseKind(kindOption->second, kind)) {
        std::cerr << "check: --kind must be local, account or global\n";
        return kExitUsage;
    }
    engine::Platform platform = engine::Platform::Android;
    if (const auto p = options.find("platform"); p != options.end()) {
        if (p->second == "android") platform = engine::Platform::Android;
        else if (p->second == "linux") platform = engine::Platform::LinuxPlayer;
        else {
            std::cerr << "check: --platform must be android or linux\n";
            return kExitUsage;
        }
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in) {
        std::cerr << "check: cannot read " << file << "\n";
        return kExitProblems;
    }
    const std::string text = content.str();

    engine::Log::setConsole(false);
    engine::Application::setPlatform(platform);
    Marqellocal::xmltype = kind;
    // An account document is read after its fetch reported a result; that lets the kind advance.
    if (kind == XML::AGlobal) MarqelAds::isadIDS_loadcounter = 2;

    std::cout << "Document " << file << " read as a " << kindName(kind) << " document on "
              << (platform == engine::Platform::Android ? "android" : "linux") << "\n";
    bool complete = true;
    try {
        MarqelAds::temp_parsingxml(text);
        std::cout << "Reading: complete\n";
    } catch (const ZebAdSdk::DocumentError& error) {
        complete = false;
        std::cout << "Reading stops at: " << error.what() << "\n";
    }
    std::cout << "Document kind after reading: " << kindName(Marqellocal::xmltype) << "\n";
    printSwitches();
    printIdentifiers();
    printAddressesAndLists();
    printOrders();

    // A second pass that goes on past every problem, so that all of them are listed at once.
    Marqellocal::xmltype = kind;
    if (kind == XML::AGlobal) MarqelAds::isadIDS_loadcounter = 2;
    const auto problems = ZebAdSdk::document_reader::surveyDocument(text);
    if (problems.empty()) {
        std::cout << "Problems: none\n";
    } else {
        std::cout << "Problems (" << problems.size() << "):\n";
        for (const auto& problem : problems) std::cout << "  " << problem.what << "\n";
    }
    return complete && problems.empty() ? 0 : kExitProblems;
}

int runCheck(int argc, char** argv) {
    std::string file;
    std::map<std::string, std::string> options;
    for (int i = 0; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word.starts_with("--") && i + 1 < argc) {
            options[std::string(word.substr(2))] = argv[++i];
        } else if (file.empty() && !word.starts_with("--")) {
            file = word;
        } else {
            std::cerr << "check: unexpected argument " << word << "\n";
            return kExitUsage;
        }
    }
    if (file.empty()) {
        std::cerr << "usage: check FILE --kind local|account|global [--platform android|linux]\n";
        return kExitUsage;
    }
    return runCheck(file, options);
}
