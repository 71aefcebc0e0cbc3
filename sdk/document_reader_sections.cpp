// The sections of one IDs record: identifiers and switches (A), cross-promotion switch (B),
// cross-promotion lists (C) and addresses (D).
#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/io/log.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_event.h"
#include "sdk/ad_ids.h"
#include "sdk/config_store.h"
#include "sdk/document_reader_internal.h"
#include "sdk/marqel_ads.h"
#include "sdk/utils_zeb_sdk.h"
#include "sdk/xml_kind.h"

namespace ZebAdSdk::document_reader {

namespace {

struct PopupTargets {
    NStringList& names;
    NStringList& links;
    int& count;
    NString& chosenName;
    NString& chosenLink;
    const char* countLogPrefix;
    bool local;
};

struct PopupEntry {
    std::size_t index;
    bool link;  // false: a name
    std::string value;
    bool operator<(const PopupEntry& other) const {
        return index != other.index ? index < other.index : link < other.link;
    }
};

// One pass over the record's attributes finds the entries below the count, in the order the
// reader logs them: by index, the name before the link.
std::vector<PopupEntry> popupEntries(const RecordReader& record, int count) {
    std::vector<PopupEntry> entries;
    for (const pugi::xml_attribute& attribute : record.node().attributes()) {
        const std::string_view name = attribute.name();
        const std::optional<std::size_t> asName = popupEntryIndex(name, "NativeGameName");
        const std::optional<std::size_t> asLink = asName ? std::nullopt : popupEntryIndex(name, "NativeURL");
        const std::optional<std::size_t> index = asName ? asName : asLink;
        if (index && *index < static_cast<std::size_t>(count)) entries.push_back({*index, !asName, attribute.value()});
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

void readPopupList(const RecordReader& record, const PopupTargets& targets) {
    const int n = record.count("NativePopupCount");
    engine::Log::info(targets.countLogPrefix + std::to_string(n));
    const std::vector<PopupEntry> entries = popupEntries(record, n);
    const std::size_t attributeCount =
        static_cast<std::size_t>(std::distance(record.node().attributes_begin(), record.node().attributes_end()));
    const std::size_t limit = std::max(kPopupListFloor, attributeCount);
    if (!entries.empty() && entries.back().index >= limit) {
        const std::string name = (entries.back().link ? "NativeURL" : "NativeGameName") + std::to_string(entries.back().index);
        record.problem("NativePopupCount " + std::to_string(n) + ": entry " + name + " stands past the " +
                           std::to_string(limit) + " entries this record could hold",
                       name.c_str());
        return;
    }
    targets.count = n;
    targets.names = std::vector<NString>();
    targets.links = std::vector<NString>();
    for (const PopupEntry& entry : entries) {
        if (entry.index >= targets.names->size()) {
            targets.names->resize(entry.index + 1);
            targets.links->resize(entry.index + 1);
        }
        const std::string index = std::to_string(entry.index);
        if (entry.link) {
            (*targets.links)[entry.index] = entry.value;
            engine::Log::info("NativeGameLinkPopupList[" + index + "] = " + entry.value);
        } else {
            (*targets.names)[entry.index] = entry.value;
            engine::Log::info("NativeGameNamePopupList[" + index + "] = " + entry.value);
        }
    }
    if (n > 0) {
        // Past the last entry the lists hold nothing, as an absent entry would.
        const std::size_t r = static_cast<std::size_t>(engine::Random::range(0, n));
        const auto at = [r](const NStringList& list) { return r < list->size() ? (*list)[r] : NString(); };
        targets.chosenLink = at(targets.links);
        targets.chosenName = at(targets.names);
        if (targets.local) engine::Log::info("TTTTTTTTTTTTTTTTTTTT   " + targets.chosenName.value_or(""));
    }
}

struct OrderKey {
    int placement;
    const char* attribute;
    const char* whenAbsent;
};

constexpr std::array<OrderKey, 9> kOrderKeys{{
    {0, "SelectionAdOrder", "fb,admob,unityad,chartboost,ironsource,applovin"},
    {1, "GpAdOrder", "fb,admob,unityad,chartboost,ironsource,applovin"},
    {2, "ExitAdOrder", "fb,unityad,chartboost,ironsource,applovin"},
    {3, "BannerAdOrder", "admob,fb,applovin,unity"},
    {4, "RewardVideoAdOrder", "admob,fb,unityad,chartboost,ironsource,applovin"},
    {5, "NativeAdOrderLoading", "fb,admob"},
    {6, "NativeAdOrder", "fb,admob"},
    {7, "NativeAdOrderPanal", "fb,admob"},
    {8, "SplashAdOrder", "startapp,fb,admob,unityad,chartboost,ironsource,applovin"},
}};

void readOverrideFlag(const RecordReader& record) {
    const NString value = record.optional("OverrideFlag");
    if (!value) {
        MarqelAds::OverrideFlag = false;
        engine::Log::warning("OverrideFlag attribute not found");
    } else if (value->empty()) {
        MarqelAds::OverrideFlag = false;
        engine::Log::warning("OverrideFlag attribute have no value");
    } else if (containsAny(*value, 't', 'T')) {
        MarqelAds::OverrideFlag = true;
    } else if (containsAny(*value, 'f', 'F')) {
        MarqelAds::OverrideFlag = false;
    }
}

// Identifiers of the native placements; absent ones keep what an earlier document gave.
void readNativeIds(const RecordReader& r, const std::string& fbNative) {
    r.assignIfPresent("FBNativeLoadingID", AdIDs::FBNativeLoadingID);
    r.assignIfPresent("FBNativeExitID", AdIDs::FBNativeExitID);
    r.assignIfPresent("FBNativeFailID", AdIDs::FBNativeFailID);
    r.assignIfPresent("FBNativePauseID", AdIDs::FBNativePauseID);
    r.assignIfPresent("FBNativeSuccessID", AdIDs::FBNativeSucessID);
    r.assignIfPresent("FBNativeFullScreenID", AdIDs::FBNativeFullScreenID);

    AdIDs::FBNativeID_All = r.text("FBNative_AllID", fbNative);
    AdIDs::FBNativeID_Custom = r.text("FBNative_CustomID", fbNative);
    AdIDs::FBNativeLoadingID_All = r.orRequired("FBNative_Loading_AllID", "FBNativeLoadingID");
    AdIDs::FBNativeLoadingID_Custom = r.orRequired("FBNative_Loading_CustomID", "FBNativeLoadingID");
    AdIDs::FBNativeExitID_All = r.orRequired("FBNative_Exit_AllID", "FBNativeExitID");
    AdIDs::FBNativeExitID_Custom = r.orRequired("FBNative_Exit_CustomID", "FBNativeExitID");
    AdIDs::FBNativeFailID_All = r.orRequired("FBNative_Fail_AllID", "FBNativeFailID");
    AdIDs::FBNativeFailID_Custom = r.orRequired("FBNative_Fail_CustomID", "FBNativeFailID");
    AdIDs::FBNativePauseID_All = r.orRequired("FBNative_Pause_AllID", "FBNativePauseID");
    AdIDs::FBNativePauseID_Custom = r.orRequired("FBNative_Pause_CustomID", "FBNativePauseID");
    AdIDs::FBNativeSucessID_All = r.orRequired("FBNative_Success_AllID", "FBNativeSuccessID");
    AdIDs::FBNativeSucessID_Custom = r.orRequired("FBNative_Success_CustomID", "FBNativeSuccessID");
}

void readInterstitialIds(const RecordReader& r, const std::string& fbInter, const std::string& admobInter) {
    AdIDs::FBInter_CustomID = r.text("FBInterestial_CustomID", fbInter);
    AdIDs::FBInter_AllID = r.text("FBInterestial_AllID", fbInter);
    AdIDs::FBInterExitID = r.text("FBInterestial_ExitID", fbInter);
    AdIDs::FBInterExit_AllID = r.text("FBInterestial_Exit_AllID", fbInter);
    AdIDs::FBInterExit_CustomID = r.text("FBInterestial_Exit_CustomID", fbInter);
    AdIDs::FBInterPanelID = r.text("FBInterestial_PanelID", fbInter);
    AdIDs::FBInterPanel_AllID = r.text("FBInterestial_Panel_AllID", fbInter);
    AdIDs::FBInterPanel_CustomID = r.text("FBInterestial_Panel_CustomID", fbInter);
    AdIDs::AdmobInter_CustomID = r.text("AdmobInter_Custom", admobInter);
    AdIDs::AdmobInter_HighID = r.text("AdmobInter_High", admobInter);
}

void readIdentifiers(const RecordReader& r) {
    if (NString ironSource = r.optional("IronSource")) {
        AdIDs::IronSourceId = ironSource;
    } else {
        AdIDs::IronSourceId = "";
        engine::Log::info("!!!!!!!!  Here We Go !!!!!!!");
    }
    AdIDs::AppLovinId = r.text("AppLovin", "");
    AdIDs::AdmobBannerID = r.required("AdmobBanner");
    AdIDs::AdmobBigBannerID = r.text("AdmobBigBanner", "");
    AdIDs::AdmobPanalBigBannerID = r.text("AdmobPanalBigBanner", "");
    AdIDs::AdmobLoadingBigBannerID = r.text("AdmobLoadingBigBanner", "");
    AdIDs::AdmobNormalBannerID = r.text("AdmobNormalBanner", "");
    const std::string admobInter = r.required("AdmobInter");
    AdIDs::AdmobInterID = admobInter;
    AdIDs::LeadboltAppTrackerID = MarqelAds::decryptID(r.required("LeadboltAppTrackerID"));
    AdIDs::HeyZapPublisherKey = r.required("HeyZapPublisherKey");
    AdIDs::FlurryID = r.required("FlurryID");
    AdIDs::GoogleAnalyticsID = r.required("GoogleAnalyticsID");
    AdIDs::UnityAdID = r.required("UnityAdID");
    AdIDs::StartAppID = r.required("StartApp");
    AdIDs::FBAnalyticID = r.required("FBAnalyticID");
    const std::string fbNative = r.required("FBNativeID");
    AdIDs::FBNativeID = fbNative;
    const std::string fbInter = r.required("FBInterestialID");
    AdIDs::FBInterID = fbInter;
    AdIDs::FBBannerID = r.required("FBBannerID");
    AdIDs::AdmobNative = r.required("ADmobnative");
    r.assignIfPresent("AdmobVideo", AdIDs::AdmobVideoID);
    AdIDs::ChartAppID = r.text("CBAppID", "");
    AdIDs::ChartSignID = r.text("CBSignatureID", "");
    r.assignIfPresent("FBVideoID", AdIDs::FBVideoID);
    r.assignIfPresent("FBVideoID_AllID", AdIDs::FBVideoID_All);
    r.assignIfPresent("FBVideoID_CustomID", AdIDs::FBVideoID_Custom);
    readNativeIds(r, fbNative);
    readInterstitialIds(r, fbInter, admobInter);
}

void readPopupSwitches(const RecordReader& r, XML kind) {
    if (kind == XML::Global) MarqelAds::NativeLocalFlag = r.flag("LocalNativePopup", true);
    engine::Log::info(std::string(" - - - - - -  -NativeLocalFlag    - - - -- - - - - -    ") +
                      (MarqelAds::NativeLocalFlag ? "True" : "False"));
    if (MarqelAds::NativeLocalFlag) {
        readPopupList(r, {MarqelAds::LocalNativeGameNamePopupList, MarqelAds::LocalNativeGameLinkPopupList,
                          AdIDs::LocalNativePopupCount, AdIDs::LocalNativeGameName, AdIDs::LocalNativeURL,
                          "AdIDs.LocalNativePopupCount = ", true});
    }
    AdIDs::NativeTitle = r.text("NativeTitle", "New Game Available");
    AdIDs::NativeBodyText = r.text("NativeBodyText", "Do you want to download a new version ?");
    if (kind == XML::Global) {
        MarqelAds::AD_NativePopupFlag = r.flag("AD_NativePopup", false);
        AdIDs::AdDelayValue = r.text("adDelay", "1");
    }
}

// The switches the store's table reads as plain flags or texts, for one run of section A. These
// reads neither log nor throw, so their order within a run does not matter.
void readSwitches(const RecordReader& r, SwitchRun run) {
    for (const StoreField& f : ConfigStore::fields()) {
        if (f.run != run) continue;
        if (bool* const* flag = std::get_if<bool*>(&f.field))
            **flag = r.flag(f.key, std::get<bool>(f.whenAbsent));
        else
            *std::get<std::string*>(f.field) = r.text(f.key, std::get<std::string>(f.whenAbsent));
    }
}

void readPacing(const RecordReader& r) {
    for (const PacingAttribute& a : pacingAttributes()) {
        const NString text = r.optional(a.name);
        const std::optional<int> value = text ? pacingValue(*text) : std::optional<int>(0);
        if (!value)
            engine::Log::warning(std::string(a.name) + " \"" + *text + "\" is not a whole number of 0 or more: " +
                                 a.meaning + " is read as 0, none");
        *a.field = value.value_or(0);
    }
}

// GUR names the address under examination while the filter runs.
void addIfNotInstalled(const std::string& address, std::vector<std::string>& list) {
    MarqelAds::GUR = address;
    const NString product = MarqelAds::GetProductName(MarqelAds::GUR);
    if (product && !MarqelAds::isapppresent(*product)) list.push_back(MarqelAds::GUR);
}

void fillFiltered(const RecordReader& r, const std::array<const char*, 10>& keys, std::vector<std::string>& list) {
    list.clear();
    for (const char* key : keys)
        if (NString address = r.optional(key)) addIfNotInstalled(*address, list);
}

}  // namespace

const std::array<PacingAttribute, 3>& pacingAttributes() {
    static const std::array<PacingAttribute, 3> attributes{{
        {"AD_FullScreenMinGap", &MarqelAds::FullScreenMinGap, "the minimum seconds between two full-screen ads"},
        {"AD_FullScreenCap", &MarqelAds::FullScreenCap, "the cap of full-screen ads per session"},
        {"AD_LevelStartGapAfterEnd", &MarqelAds::LevelStartGapAfterEnd,
         "the minimum seconds from a level end to the next level start's ad"},
    }};
    return attributes;
}

std::optional<int> pacingValue(std::string_view text) {
    const std::optional<int> value = parseInteger(text);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

std::optional<std::size_t> popupEntryIndex(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    if (name.empty() || (name.size() > 1 && name.front() == '0')) return std::nullopt;
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return index;
}

void readSectionA(const RecordReader& r, XML kind) {
    readIdentifiers(r);
    readSwitches(r, SwitchRun::BeforePopups);
    readPopupSwitches(r, kind);
    readSwitches(r, SwitchRun::AfterPopups);
    for (const OrderKey& order : kOrderKeys)
        MarqelAds::setdata_orderstring(order.placement, r.text(order.attribute, order.whenAbsent));
    readSwitches(r, SwitchRun::AfterOrders);
    readPacing(r);
    readOverrideFlag(r);
    MarqelAds::AdmobFill = r.requiredFlag("ADMobFill");
}

std::string readSectionB(const RecordReader& r, XML kind) {
    const std::string backFill = r.required("BackFillEnabled");
    if (containsAny(backFill, 't', 'T')) MarqelAds::isBackFilledEnabled = true;
    else if (containsAny(backFill, 'n', 'N')) MarqelAds::isBackFilledEnabled = false;
    else if (kind != XML::Global) MarqelAds::isBackFilledEnabled = false;

    std::string joined = r.required("PackageA");
    for (const char* key : {"PackageB", "PackageC", "PackageD", "PackageE"}) joined += "*" + r.required(key);
    MarqelAds::CrossPromoPackages = joined;
    return backFill;
}

void readSectionC(const RecordReader& r) {
    engine::Log::info("NativeGameLinkPopupList    - - - - -XML AGlobal - - - - - - ");
    readPopupList(r, {MarqelAds::NativeGameNamePopupList, MarqelAds::NativeGameLinkPopupList, AdIDs::NativePopupCount,
                      AdIDs::NativeGameName, AdIDs::NativeURL, "AdIDs.NativePopupCount = ", false});

    constexpr std::array<const char*, 10> kPackageKeys{"PackageA", "PackageB", "PackageC", "PackageD", "PackageE",
                                                       "PackageF", "PackageG", "PackageH", "PackageI", "PackageJ"};
    const std::array<std::string*, 10> packageFields{
        &MarqelAds::PackageA, &MarqelAds::PackageB, &MarqelAds::PackageC, &MarqelAds::PackageD, &MarqelAds::PackageE,
        &MarqelAds::PackageF, &MarqelAds::PackageG, &MarqelAds::PackageH, &MarqelAds::PackageI, &MarqelAds::PackageJ};
    for (std::size_t i = 0; i < kPackageKeys.size(); ++i) *packageFields[i] = r.required(kPackageKeys[i]);

    fillFiltered(r,
                 {"GICONUR", "GICONUR_A", "GICONUR_B", "GICONUR_C", "GICONUR_D", "GICONUR_E", "GICONUR_F", "GICONUR_G",
                  "GICONUR_H", "GICONUR_I"},
                 MarqelAds::arlistgif);
    fillFiltered(r,
                 {"FullInsterUR_A", "FullInsterUR_B", "FullInsterUR_C", "FullInsterUR_D", "FullInsterUR_E",
                  "FullInsterUR_F", "FullInsterUR_G", "FullInsterUR_H", "FullInsterUR_I", "FullInsterUR_J"},
                 MarqelAds::arlistfullinster);
    if (engine::Application::isAndroid()) {
        fillFiltered(r, kPackageKeys, MarqelAds::arlist);
    } else {
        for (std::size_t i = 0; i < packageFields.size(); ++i) MarqelAds::arrpackages[i] = *packageFields[i];
    }
}

void readSectionD(const RecordReader& r) {
    AGameUtils::MORE_APPS_DN = r.required("DN");
    AGameUtils::FLURRY_ID = r.required("FlurryID");
    MarqelAds::UR = r.required("UR");
    MarqelAds::AUR = r.required("AUR");
}

void completeRecord(XML kind) {
    if (kind == XML::Global) {
        engine::Log::info("Globalxml type complete");
        AdEvent::log("OnlineGame XML Available");
    } else if (kind == XML::Local) {
        xmltype = XML::AGlobal;
        engine::Log::info("localadscomplete");
        AdEvent::log("InGame XML Available");
    } else if (MarqelAds::isadIDS_loadcounter != 0) {
        xmltype = XML::Global;
        MarqelAds::isadIDS_loadcounter = 0;
        MarqelAds::marqelAdsSdk_initialized = false;
        engine::Log::info("Acount type complete");
        AdEvent::log("Account XML Available");
    }
    UtilsZebSdk::Log(MarqelAds::CrossPromoPackages.value_or(""));
}

}  // namespace ZebAdSdk::document_reader
