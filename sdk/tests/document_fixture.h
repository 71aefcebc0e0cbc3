#pragma once
// Small configuration documents for the reader tests: a record with every required attribute,
// changed one attribute at a time.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "sdk/xml_kind.h"
#include "startup/marqellocal.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Every attribute a Local or Global record cannot do without (an AGlobal one needs a subset).
inline Attributes requiredAttributes() {
    return {
        {"AdmobBanner", "banner-1"}, {"AdmobInter", "inter-1"}, {"LeadboltAppTrackerID", "abcdef"},
        {"HeyZapPublisherKey", "hz"}, {"FlurryID", "flurry-key"}, {"GoogleAnalyticsID", "ga"},
        {"UnityAdID", "unity-1"}, {"StartApp", "start-1"}, {"FBAnalyticID", "fb-app"},
        {"FBNativeID", "fb-native"}, {"FBInterestialID", "fb-inter"}, {"FBBannerID", "fb-banner"},
        {"ADmobnative", "admob-native"}, {"FBNativeLoadingID", "fb-loading"}, {"FBNativeExitID", "fb-exit"},
        {"FBNativeFailID", "fb-fail"}, {"FBNativePauseID", "fb-pause"}, {"FBNativeSuccessID", "fb-success"},
        {"ADMobFill", "true"}, {"BackFillEnabled", "true"},
        {"PackageA", "http://x/a/com.a.png"}, {"PackageB", "http://x/a/com.b.png"},
        {"PackageC", "http://x/a/com.c.png"}, {"PackageD", "http://x/a/com.d.png"},
        {"PackageE", "http://x/a/com.e.png"}, {"PackageF", "http://x/a/com.f.png"},
        {"PackageG", "http://x/a/com.g.png"}, {"PackageH", "http://x/a/com.h.png"},
        {"PackageI", "http://x/a/com.i.png"}, {"PackageJ", "http://x/a/com.j.png"},
        {"DN", "Maker"}, {"UR", "http://x/global.xml"}, {"AUR", "http://x/account.xml"},
    };
}

inline Attributes with(Attributes attributes, const std::string& key, const std::string& value) {
    for (auto& [k, v] : attributes)
        if (k == key) {
            v = value;
            return attributes;
        }
    attributes.emplace_back(key, value);
    return attributes;
}

inline Attributes without(Attributes attributes, const std::string& key) {
    std::erase_if(attributes, [&](const auto& entry) { return entry.first == key; });
    return attributes;
}

inline std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

inline std::string recordXml(const Attributes& attributes) {
    std::string xml = "<IDs";
    for (const auto& [k, v] : attributes) xml += " " + k + "=\"" + escapeXml(v) + "\"";
    return xml + "/>";
}

inline std::string documentOf(const std::vector<Attributes>& records) {
    std::string xml = "<config>";
    for (const Attributes& record : records) xml += recordXml(record);
    return xml + "</config>";
}

inline std::string documentOf(const Attributes& record) { return documentOf(std::vector<Attributes>{record}); }

// Always draws the same offset from the low end of the range.
class FixedRandom final : public engine::RandomSource {
public:
    explicit FixedRandom(int offset) : offset_(offset) {}
    int range(int lo, int hi) override { return lo + offset_ < hi ? lo + offset_ : lo; }
    float range(float lo, float) override { return lo; }

private:
    int offset_;
};

// A booted engine and a chosen document kind; each test runs in a fresh process, so the store
// starts at its defaults.
class ReaderTest : public EngineTest {
protected:
    void bootAs(ZebAdSdk::XML kind, engine::Platform platform = engine::Platform::Android) {
        engine::EngineConfig config;
        config.platform = platform;
        boot(config);
        Marqellocal::xmltype = kind;
    }
};

}  // namespace stunt::test
