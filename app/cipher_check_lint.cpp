#include "app/cipher_check_lint.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <string_view>

#include "sdk/marqel_ads.h"

namespace cipher_check {

namespace {

using ZebAdSdk::XML;
using ZebAdSdk::document_reader::DocumentText;
using ZebAdSdk::document_reader::containsAny;

// Names the order strings may hold: the ones the managers act on and the ones they pass over.
constexpr std::array<std::string_view, 8> kNetworkNames{"fb",         "admob",      "unityad",  "unity",
                                                        "chartboost", "ironsource", "applovin", "startapp"};

struct OrderAttribute {
    const char* name;
    const char* moments;
};

constexpr std::array<OrderAttribute, 9> kOrders{{
    {"SelectionAdOrder", "the main-menu and pause interstitials"},
    {"GpAdOrder", "the level-start and level-end interstitials"},
    {"ExitAdOrder", "the exit-button interstitial"},
    {"BannerAdOrder", "the gameplay banners"},
    {"RewardVideoAdOrder", "the rewarded videos"},
    {"NativeAdOrderLoading", "the native panels of loading screens"},
    {"NativeAdOrder", "the splash's native panel"},
    {"NativeAdOrderPanal", "the native panels of the menu panels"},
    {"SplashAdOrder", "the splash interstitial"},
}};

// Switches of the identifiers section; OverrideFlag has its own rule. The global-only ones follow.
constexpr std::array<const char*, 29> kSwitches{
    "FBLoadingFill",      "FBPanelFill",        "FBSplashFill",      "AD_RoundRobin",     "AD_BigBanner",
    "AD_BigBannerSplash", "AD_BigBannerLoading", "AD_BigBannerPanel", "AD_BannerRoundRobin", "AD_DailyReward",
    "AD_FullScreenHome",  "AD_WelComeReward",   "DisableStartApp",   "AD_VideoRoundRobin", "RatePanelMainD",
    "FBLevelFill",        "FBPauseFill",        "FBSucessFill",      "FBFailFill",        "FBExitFill",
    "FBClickFill",        "FBClickLoadingFill", "FBClickPanelFill",  "FBDelayFill",       "FBDelayLoadingFill",
    "FBDelayPanelFill",   "FB_BtnInterActableFill", "ADMobFill",     "OverrideFlag"};
constexpr std::array<const char*, 2> kGlobalSwitches{"LocalNativePopup", "AD_NativePopup"};

constexpr std::array<const char*, 5> kSectionBAddresses{"PackageA", "PackageB", "PackageC", "PackageD", "PackageE"};
constexpr std::array<const char*, 25> kSectionCAddresses{
    "PackageF",       "PackageG",       "PackageH",       "PackageI",       "PackageJ",
    "GICONUR",        "GICONUR_A",      "GICONUR_B",      "GICONUR_C",      "GICONUR_D",
    "GICONUR_E",      "GICONUR_F",      "GICONUR_G",      "GICONUR_H",      "GICONUR_I",
    "FullInsterUR_A", "FullInsterUR_B", "FullInsterUR_C", "FullInsterUR_D", "FullInsterUR_E",
    "FullInsterUR_F", "FullInsterUR_G", "FullInsterUR_H", "FullInsterUR_I", "FullInsterUR_J"};

bool isPlainTruth(std::string value) {
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    return value == "true" || value == "false";
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

class RecordLint {
public:
    RecordLint(const pugi::xml_node& record, int position, XML kind, const DocumentText& text,
               std::vector<Finding>& findings)
        : record_(record), position_(position), kind_(kind), text_(text), findings_(findings) {}

    void run() {
        const bool sectionsAD = kind_ == XML::Local || kind_ == XML::Global;
        if (sectionsAD) {
            orders();
            for (const char* name : kSwitches) switchValue(name);
            if (kind_ == XML::Global)
                for (const char* name : kGlobalSwitches) switchValue(name);
            identifiers();
        }
        const std::optional<std::string> backFill = value("BackFillEnabled");
        if (backFill) backFillValue(*backFill);
        for (const char* name : kSectionBAddresses) address(name, false);
        const bool sectionC = (kind_ == XML::Global || kind_ == XML::AGlobal) && backFill && containsAny(*backFill, 't', 'T');
        if (sectionC)
            for (const char* name : kSectionCAddresses) address(name, true);
        if (sectionsAD)
            for (const char* name : {"UR", "AUR"}) address(name, false);
        popupCount();
    }

private:
    std::optional<std::string> value(const char* name) const {
        const pugi::xml_attribute attribute = record_.attribute(name);
        if (!attribute) return std::nullopt;
        return std::string(attribute.value());
    }

    void add(std::string_view attribute, const std::string& text) {
        findings_.push_back({text_.lineOf(record_, attribute), "IDs record " + std::to_string(position_) + ": " + text});
    }

    void orders() {
        for (const OrderAttribute& order : kOrders) {
            const std::optional<std::string> list = value(order.name);
            if (!list) continue;
            std::size_t start = 0;
            for (int piece = 1;; ++piece) {
                const std::size_t comma = list->find(',', start);
                const std::string name = list->substr(start, comma - start);
                if (std::find(kNetworkNames.begin(), kNetworkNames.end(), name) == kNetworkNames.end())
                    add(order.name, std::string(order.name) + " " + quoted(*list) + ": piece " + std::to_string(piece) +
                                        " " + quoted(name) + " is no network name; " + order.moments +
                                        " pass over it");
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
    }

    void switchValue(const char* name) {
        const std::optional<std::string> text = value(name);
        if (!text || isPlainTruth(*text)) return;
        std::string reading;
        if (std::string_view(name) == "OverrideFlag") {
            reading = text->empty() ? "reads as false"
                      : containsAny(*text, 't', 'T') ? "reads as true"
                      : containsAny(*text, 'f', 'F') ? "reads as false"
                                                     : "leaves the value an earlier document gave";
        } else {
            reading = containsAny(*text, 't', 'T') ? "reads as true" : "reads as false";
        }
        add(name, std::string(name) + " " + quoted(*text) + " is neither true nor false: it " + reading);
    }

    void backFillValue(const std::string& text) {
        if (isPlainTruth(text)) return;
        std::string reading = containsAny(text, 't', 'T')   ? "reads as true"
                              : containsAny(text, 'n', 'N') ? "reads as false"
                              : kind_ == XML::Global        ? "leaves the value an earlier document gave"
                                                            : "reads as false";
        if (kind_ != XML::Local && !containsAny(text, 't', 'T')) reading += ", and the cross-promotion lists are not read";
        add("BackFillEnabled", "BackFillEnabled " + quoted(text) + " is neither true nor false: it " + reading);
    }

    void identifiers() {
        const std::optional<std::string> tracker = value("LeadboltAppTrackerID");
        if (tracker && ZebAdSdk::MarqelAds::decryptID(*tracker).empty())
            add("LeadboltAppTrackerID", "LeadboltAppTrackerID " + quoted(*tracker) +
                                            " decrypts to nothing (it needs more than 4 characters)");
    }

    void address(const char* name, bool needsPackageId) {
        const std::optional<std::string> text = value(name);
        if (!text) return;
        if (!text->starts_with("http://") && !text->starts_with("https://"))
            add(name, std::string(name) + " " + quoted(*text) + " is not an http or https address");
        else if (needsPackageId && !ZebAdSdk::MarqelAds::GetProductName(*text))
            add(name, std::string(name) + " " + quoted(*text) + " names no package (no file name with an extension), so it is skipped");
    }

    // Entries "NativeGameName<i>" / "NativeURL<i>", as the count is checked against them.
    void popupCount() {
        const std::optional<std::string> text = value("NativePopupCount");
        int count = 0;
        if (text) {
            const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), count);
            if (text->empty() || error != std::errc() || end != text->data() + text->size() || count < 0)
                return;  // reading stops there, which the survey reports
        }
        std::map<std::size_t, std::pair<bool, bool>> entries;  // index -> (name given, link given)
        for (const pugi::xml_attribute& attribute : record_.attributes()) {
            const std::string_view name = attribute.name();
            const bool isName = name.starts_with("NativeGameName");
            if (!isName && !name.starts_with("NativeURL")) continue;
            const std::string_view digits = name.substr(isName ? 14 : 9);
            if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            const std::optional<std::size_t> index =
                ZebAdSdk::document_reader::popupEntryIndex(name, isName ? "NativeGameName" : "NativeURL");
            if (!index) {
                add(name, std::string(name) + " is not read: its number " +
                              (digits.front() == '0' ? "has a leading zero" : "is too large"));
            } else if (*index >= static_cast<std::size_t>(count)) {
                add(name, std::string(name) + " is not read: NativePopupCount is " + std::to_string(count));
            } else {
                (isName ? entries[*index].first : entries[*index].second) = true;
            }
        }
        if (count == 0) return;
        if (static_cast<std::size_t>(count) > ZebAdSdk::document_reader::kPopupListFloor)
            add("NativePopupCount", "NativePopupCount " + *text + " is large (more than " +
                                        std::to_string(ZebAdSdk::document_reader::kPopupListFloor) + " popup entries)");
        std::size_t names = 0, links = 0;
        for (const auto& [index, given] : entries) {
            names += given.first ? 1 : 0;
            links += given.second ? 1 : 0;
        }
        const std::size_t withoutName = static_cast<std::size_t>(count) - names;
        const std::size_t withoutLink = static_cast<std::size_t>(count) - links;
        if (withoutName + withoutLink > 0)
            add("NativePopupCount", "NativePopupCount " + *text + " disagrees with the entries: " +
                                        std::to_string(withoutName) + " without a NativeGameName and " +
                                        std::to_string(withoutLink) + " without a NativeURL, so a popup pick there shows nothing");
    }

    const pugi::xml_node& record_;
    int position_;
    XML kind_;
    const DocumentText& text_;
    std::vector<Finding>& findings_;
};

// The kind the next record is read under; the tool lets an account document advance.
XML nextKind(XML kind) { return kind == XML::Local ? XML::AGlobal : XML::Global; }

}  // namespace

std::vector<Finding> lintDocument(const pugi::xml_document& document, const DocumentText& text, XML kind) {
    std::vector<Finding> findings;
    int position = 0;
    for (const pugi::xml_node& child : document.document_element().children("IDs")) {
        RecordLint(child, ++position, kind, text, findings).run();
        kind = nextKind(kind);
    }
    return findings;
}

}  // namespace cipher_check
