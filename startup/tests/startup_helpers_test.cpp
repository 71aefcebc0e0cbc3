// The small start-up services: the GameId prefix, the Firebase check, the diagnostic screen's
// product-name helper, the per-install identifier and the rewarded-video hand-off.
#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/prefs.h"
#include "sdk/marqel_ads.h"
#include "sdk/utils_zeb_sdk.h"
#include "startup/ads_start.h"
#include "startup/tests/startup_fixture.h"

namespace stunt::test {
namespace {

using engine::Log;
using engine::LogLevel;
using ZebAdSdk::MarqelAds;

class StartupHelpersTest : public StartupTest {};

// No start-up file is written here, so the scene runs against an empty streaming folder; the test
// covers only the stored and logged prefix and the paths the splash builds from it, not what the
// files hold.
TEST_F(StartupHelpersTest, GameIdPublishesThePrefixEveryStartUpFileIsNamedWith) {
    bootGame(engine::Platform::Android, {{"game_id", "XYZW"}});
    engine::Scenes::loadNow(1);
    step(1);
    EXPECT_EQ(engine::Prefs::getString("GameId"), "XYZW");
    EXPECT_TRUE(Log::contains("XYZW"));
    ASSERT_NE(Marqellocal::Marqellocal_ins.get(), nullptr);
    EXPECT_EQ(splash()->filePath, streamingDir + "/XYZWUserDetails.xml");
    EXPECT_EQ(splash()->imagePath, streamingDir + "/XYZWDisclaimer.png");
    EXPECT_EQ(splash()->loadtextPath, streamingDir + "/XYZWLoadText.txt");
}

struct FirebaseCase {
    const char* name;
    const char* status;  // nullptr: setting absent
    // Expected messages in the order they are logged; the test compares the whole list, so a
    // missing, repeated or reordered line fails.
    std::vector<std::string> errors;
};

// gtest finds this by argument-dependent lookup, so it must stay in the same namespace as
// FirebaseCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const FirebaseCase& c, std::ostream* out) { *out << c.name; }

class FirebaseInitialTest : public StartupTest, public ::testing::WithParamInterface<FirebaseCase> {};

TEST_P(FirebaseInitialTest, LogsTheDependencyCheckAtErrorLevel) {
    std::map<std::string, std::string> settings;
    // A null status leaves the key out altogether, which is how the default outcome is reached;
    // the guard also keeps a null pointer from being turned into a std::string.
    if (GetParam().status) settings.emplace("firebase_status", GetParam().status);
    bootGame(engine::Platform::Android, settings);
    engine::Scenes::loadNow(1);
    step(1);
    std::vector<std::string> firebaseLines;
    // Only lines with these two openings are gathered, so other start-up logging cannot disturb
    // the comparison. A new Firebase message with a different opening would go unnoticed here.
    for (const engine::LogEntry& e : Log::captured())
        if (e.message.starts_with("FirebaseApp") || e.message.starts_with("Could not resolve")) {
            firebaseLines.push_back(e.message);
            EXPECT_EQ(e.level, LogLevel::Error) << e.message;
        }
    EXPECT_EQ(firebaseLines, GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, FirebaseInitialTest,
    ::testing::Values(FirebaseCase{"Available", nullptr, {"FirebaseApp is Ready"}},
                      FirebaseCase{"UnavailableOther",
                                   "UnavailableOther",
                                   {"FirebaseApp is Not to use",
                                    "Could not resolve all Firebase dependencies: UnavailableOther"}}),
    [](const ::testing::TestParamInfo<FirebaseCase>& tested) { return std::string(tested.param.name); });

struct ProductNameCase {
    const char* value;
    const char* diagnostic;  // AdsStart::GetProductName
    std::optional<std::string> sdk;  // MarqelAds::GetProductName
};

// The two helpers agree on an icon address but differ on values without a "/" or a ".": the
// diagnostic one hands the value back unchanged, the SDK one returns no value.
TEST_F(StartupHelpersTest, TheDiagnosticProductNameKeepsValuesTheSdkCannotName) {
    bootGame();
    engine::Scenes::loadNow(engine::Scenes::buildIndexOf("AdsStartScene"));
    step(1);
    AdsStart* diagnostic = engine::SceneObject::findObjectOfType<AdsStart>();
    ASSERT_NE(diagnostic, nullptr);
    const ProductNameCase cases[] = {
        {"com.rampriders.monstertruck", "com.rampriders.monstertruck", std::nullopt},  // no "/"
        {"http://host/icons/plain", "http://host/icons/plain", std::nullopt},       // no "."
        {"http://127.0.0.1/promo/icons/com.a.b.png", "com.a.b", "com.a.b"},
    };
    for (const ProductNameCase& c : cases) {
        EXPECT_EQ(diagnostic->GetProductName(c.value), c.diagnostic) << c.value;
        EXPECT_EQ(MarqelAds::GetProductName(std::string(c.value)), c.sdk) << c.value;
    }
    // Comes from the third case: "com.a.b.png" has 11 characters and its last '.' at index 7, so
    // the position after it is 8.
    EXPECT_TRUE(Log::contains("lastpart-8getstringlenth11")) << "position after the last '.' and the length";
}

TEST_F(StartupHelpersTest, TheUniqueIdIsMadeOncePerInstall) {
    bootGame();
    const std::string first = MarqelAds::getUniqueID();
    EXPECT_FALSE(first.empty());
    // Real time must pass here: an identifier wrongly made anew by the next call, or rightly made
    // after deleteAll, then falls in a later millisecond and differs from the first.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_EQ(MarqelAds::getUniqueID(), first);
    EXPECT_EQ(engine::Prefs::getString("getUniqueIDs"), first);
    engine::Prefs::deleteAll();
    const std::string second = MarqelAds::getUniqueID();
    EXPECT_NE(second, first) << "made again, at a later millisecond";
    EXPECT_EQ(engine::Prefs::getString("getUniqueIDs"), second);
}

class CountingReward final : public ZebAdSdk::IuserInIcentivizedCallback {
public:
    void incentivizeUsers() override { ++calls; }
    int calls = 0;
};

TEST_F(StartupHelpersTest, ARewardedVideoWithoutACallbackOnlyLogs) {
    bootGame();
    // The silent case has to run first. The capture keeps earlier lines, so once the message has
    // been logged the check for its absence could no longer pass.
    ZebAdSdk::UtilsZebSdk::isDebugOn = false;
    MarqelAds::VideoAdRewardedEvent(10);
    EXPECT_FALSE(Log::contains("CallbackObj is Null..User will not be rewarded.")) << "the SDK log is off";
    ZebAdSdk::UtilsZebSdk::isDebugOn = true;
    MarqelAds::VideoAdRewardedEvent(10);
    EXPECT_TRUE(Log::contains("CallbackObj is Null..User will not be rewarded."));

    CountingReward reward;
    MarqelAds::callbackObj = &reward;
    // An amount of 0 still reaches the callback, exactly once; the reward does not depend on the
    // number passed.
    MarqelAds::VideoAdRewardedEvent(0);
    // callbackObj is static and points at a local, so it is cleared before `reward` goes out of
    // scope. The checks come afterwards, so none of them can skip this.
    MarqelAds::callbackObj = nullptr;
    EXPECT_EQ(reward.calls, 1);
    EXPECT_TRUE(Log::contains("The Video was successfully shown. User shall be rewarded."));
}

}  // namespace
}  // namespace stunt::test
