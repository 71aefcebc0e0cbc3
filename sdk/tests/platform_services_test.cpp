/*
 * Checks the analytics, Firebase and package services by what they leave behind: recorded events,
 * the events file, captured log lines and the values given to callbacks. The fixture boots the
 * engine before each test body. Order matters inside the tests, because the same call is repeated
 * after a change of state and must then give a different answer.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "platform/analytics/analytics_recorder.h"
#include "platform/analytics/facebook_sdk.h"
#include "platform/analytics/firebase.h"
#include "platform/analytics/flurry.h"
#include "platform/android/package_manager.h"
#include "sdk/ad_event.h"
#include "tests/support/engine_fixture.h"

namespace {

class PlatformServicesTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
    }
};

TEST_F(PlatformServicesTest, AnalyticsCallsAreRecordedInOrderAndTheKeyIsNotWritten) {
    platform::Flurry::start("SECRETKEY123");
    ZebAdSdk::AdEvent::log("Before Init");  // Facebook is not initialised yet
    bool completed = false;
    // The handler reads isInitialized from inside the call and completed is tested right after it,
    // so init has to set its state first and run the handler before it returns.
    platform::FacebookSdk::init([&] { completed = platform::FacebookSdk::isInitialized(); });
    EXPECT_TRUE(completed) << "the completion handler runs once the SDK counts as initialised";
    ZebAdSdk::AdEvent::log("After Init");
    platform::Firebase::Analytics::logEvent("level_start", {{"level", "3"}});

    std::vector<std::string> calls;
    for (const auto& e : platform::AnalyticsRecorder::events()) calls.push_back(e.service + " " + e.call + " " + e.name);
    // Five calls give six records: AdEvent::log reaches Flurry alone before Facebook is
    // initialised, and Facebook then Flurry afterwards. The start and init records have an empty
    // name, hence the trailing space.
    EXPECT_EQ(calls, (std::vector<std::string>{"Flurry start ", "Flurry logEvent Before Init", "Facebook init ",
                                               "Facebook logAppEvent After Init", "Flurry logEvent After Init",
                                               "Firebase logEvent level_start"}));
    // Index 3 is the Facebook record of "After Init".
    EXPECT_EQ(platform::AnalyticsRecorder::events()[3].detail, "value=1");

    const auto file = engine::Files::readAllText(engine::Files::persistentDataPath() + "/analytics-events.log");
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(file.has_value());
    EXPECT_NE(file->find("Firebase logEvent \"level_start\" level=3"), std::string::npos) << *file;
    EXPECT_EQ(file->find("SECRETKEY123"), std::string::npos);
    for (const auto& entry : engine::Log::captured()) EXPECT_EQ(entry.message.find("SECRETKEY123"), std::string::npos);
}

TEST_F(PlatformServicesTest, FirebaseStatusComesFromTheSettingOrTheTestHook) {
    std::vector<platform::DependencyStatus> seen;
    const auto collect = [&](platform::DependencyStatus s) { seen.push_back(s); };
    platform::Firebase::checkAndFixDependenciesAsync(collect);
    engine::PlayerSettings::set("firebase_status", "UnavailableMissing");
    platform::Firebase::checkAndFixDependenciesAsync(collect);
    // Text that names no status must come out as UnavailableOther and not fall back to Available.
    engine::PlayerSettings::set("firebase_status", "broken");
    platform::Firebase::checkAndFixDependenciesAsync(collect);
    // The hook has to win over the setting, which still holds "broken" here.
    platform::Firebase::setStatusForTests(platform::DependencyStatus::Available);
    platform::Firebase::checkAndFixDependenciesAsync(collect);
    // Nothing is awaited before this comparison, so the four callbacks must have run inside their
    // calls.
    EXPECT_EQ(seen, (std::vector<platform::DependencyStatus>{
                        platform::DependencyStatus::Available, platform::DependencyStatus::UnavailableMissing,
                        platform::DependencyStatus::UnavailableOther, platform::DependencyStatus::Available}));
}

TEST_F(PlatformServicesTest, InstalledPackagesListAndItsFailures) {
    EXPECT_FALSE(platform::PackageManager::getPackageInfo("com.a", 0)) << "no list: nothing installed";

    const std::string path = platform::PackageManager::installedPackagesFilePath();
    // The list mixes a comment, a name padded with spaces and ended by CRLF, a blank line, a plain
    // name and a commented-out name. Trimming must find com.a, and the leading # must hide com.c.
    engine::Files::writeAllText(path, "# apps\n com.a \r\n\ncom.b\n#com.c\n");
    EXPECT_TRUE(platform::PackageManager::getPackageInfo("com.a", 0));
    EXPECT_TRUE(platform::PackageManager::getPackageInfo("com.b", 0));
    EXPECT_FALSE(platform::PackageManager::getPackageInfo("com.c", 0));
    // The blank line in the list must not make an empty name count as installed.
    EXPECT_FALSE(platform::PackageManager::getPackageInfo("", 0));

    // A folder where the list should be cannot be read: a warning, and nothing is installed.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    // The same name was found a moment ago, so this also shows that the earlier answer is not
    // reused.
    EXPECT_FALSE(platform::PackageManager::getPackageInfo("com.a", 0));
    bool warned = false;
    for (const auto& entry : engine::Log::captured())
        warned = warned || (entry.level == engine::LogLevel::Warning &&
                            entry.message.find("installed-packages.txt") != std::string::npos);
    EXPECT_TRUE(warned);
}

}  // namespace
