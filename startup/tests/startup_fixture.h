#pragma once
// The game's scenes on a booted engine: a streaming-assets folder filled per test with encrypted
// start-up files and small real pictures, and a loopback server for the connectivity probe and
// the remote configuration documents. Assertions use the simulated clock; real time is only
// spent (1 ms a frame) while a loopback request is awaited.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "assets/scenes/game_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/image/texture.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/net/reachability.h"
#include "engine/ui/event_system.h"
#include "sdk/a_game_utils.h"
#include "sdk/string_cipher.h"
#include "sdk/utils_zeb_sdk.h"
#include "startup/marqellocal.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_test_server.h"

namespace stunt::test {

inline const std::filesystem::path kSourceAssets =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
// The backend address the authored documents name; tests swap in the loopback server's.
inline constexpr std::string_view kAuthoredBackend = "http://127.0.0.1:8642/";

inline const std::vector<std::string> kLoadingWords{"Revving up", "Polishing ramps", "Checking tyres"};
inline const std::string kPrivacyText = "We show ads.\nYou may withdraw consent at any time.";

class StartupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(server.start());
        server.serveText("/probe", "ok");
        streamingDir = dataDir() + "/streaming";
        std::filesystem::create_directories(streamingDir);
    }
    void TearDown() override {
        if (HasFailure()) printLogTail();
        // The engine first, so requests still in flight are dropped before the server waits on them;
        // its shutdown also puts back every static, the forced-offline switch among them.
        EngineTest::TearDown();
        server.stop();
    }

    void bootGame(engine::Platform platform = engine::Platform::Android,
                  const std::map<std::string, std::string>& settings = {}) {
        engine::EngineConfig config;
        config.platform = platform;
        config.streamingAssetsDir = streamingDir;
        config.settings = settings;
        config.settings.emplace("connectivity_probe_url", server.url("/probe"));
        // A splash native ad that loads lengthens the splash; the tests time the splash on its own
        // unless they ask for Audience Network fill.
        config.settings.emplace("ad_fill", "admob,unityad");
        boot(config);
        ZebAdSdk::AGameUtils::loadBuildSettings();
        engine::Scenes::clearBuildList();
        registerGameScenes();
        engine::EventSystem::reset();
    }

    // Skips a test that needs the SDK to see a network (it checks the machine's interfaces).
    static bool machineLooksOnline() { return ZebAdSdk::UtilsZebSdk::isInternetConnected(); }

    // The pass phrase is a build setting: boot first.
    std::string encrypted(const std::string& plain) const {
        EXPECT_TRUE(engine::Engine::booted()) << "encrypting before boot uses no pass phrase";
        return ZebAdSdk::StringCipher::Encrypt(plain, ZebAdSdk::AGameUtils::Cipher_Passwords);
    }

    // An authored source file with its backend addresses pointing at the loopback server.
    std::string authored(const std::string& relative) const {
        auto text = engine::Files::readAllText((kSourceAssets / relative).string());
        EXPECT_TRUE(text) << "cannot read " << (kSourceAssets / relative);
        std::string out = text.value_or("");
        const std::string to = server.url("/");
        for (std::size_t at = out.find(kAuthoredBackend); at != std::string::npos;
             at = out.find(kAuthoredBackend, at + to.size()))
            out.replace(at, kAuthoredBackend.size(), to);
        return out;
    }

    void writeStreaming(const std::string& name, const std::string& content) {
        ASSERT_TRUE(engine::Files::writeAllText(streamingDir + "/" + name, content));
    }
    void writeEncrypted(const std::string& name, const std::string& plain) { writeStreaming(name, encrypted(plain)); }
    // A small real picture, PNG or JPEG by the name's extension.
    void writePicture(const std::string& name, int width = 16, int height = 8) {
        engine::Texture texture(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                texture.setPixel(x, y, static_cast<std::uint8_t>(x * 15), static_cast<std::uint8_t>(y * 30), 200);
        const bool png = name.ends_with(".png");
        ASSERT_TRUE(engine::Files::writeAllBytes(streamingDir + "/" + name,
                                                 png ? texture.encodeToPNG() : texture.encodeToJPG()));
    }
    static std::string joinedWords() {
        std::string text;
        for (const std::string& w : kLoadingWords) text += (text.empty() ? "" : "\n") + w;
        return text;
    }

    // Every shipped start-up file, named with the GameId prefix.
    void shipStreamingAssets(const std::string& gameId = "RRSC") {
        writeEncrypted(gameId + "UserDetails.xml", authored("config/UserDetails.xml"));
        writeEncrypted(gameId + "LoadText.txt", joinedWords());
        writeEncrypted(gameId + "UserContent.txt", kPrivacyText);
        for (const char* picture : {"Disclaimer.png", "UserSplash.jpg", "ConsentS1.jpg", "ConsentS2.jpg"})
            writePicture(gameId + picture);
    }
    // The account and global documents as the demo backend serves them.
    void serveBackend() {
        server.serveText("/config/account.txt", encrypted(authored("backend-src/account.xml")));
        server.serveText("/config/global.txt", encrypted(authored("backend-src/global.xml")));
    }

    // Steps one frame at a time, sleeping 1 ms of real time after each, while a loopback request
    // is awaited; false when `done` still fails after `maxFrames`.
    bool waitFor(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    static int activeIndex() {
        engine::Scene* scene = engine::Scenes::active();
        return scene ? scene->buildIndex() : -1;
    }
    static std::function<bool()> sceneIs(int index) {
        return [index] { return activeIndex() == index; };
    }
    static std::function<bool()> logged(std::string message) {
        return [message] { return engine::Log::contains(message); };
    }
    // Scaled time of the first captured line equal to `message`; NaN when there is none.
    static double logTime(std::string_view message) {
        for (const engine::LogEntry& e : engine::Log::captured())
            if (e.message == message) return e.time;
        return std::nan("");
    }
    static int logPosition(std::string_view message) {
        const auto& lines = engine::Log::captured();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].message == message) return static_cast<int>(i);
        return -1;
    }
    static int linesStartingWith(std::string_view prefix) {
        int n = 0;
        for (const engine::LogEntry& e : engine::Log::captured()) n += e.message.starts_with(prefix) ? 1 : 0;
        return n;
    }
    static int objectsNamed(const std::string& name) {
        int n = 0;
        engine::SceneObject::forEachObject([&](engine::SceneObject& o) { n += o.name() == name ? 1 : 0; });
        return n;
    }
    static Marqellocal* splash() { return must(Marqellocal::Marqellocal_ins.get()); }

    // The last lines of the captured log, to see what the start-up did before a failure.
    static void printLogTail(std::size_t lines = 60) {
        const auto& all = engine::Log::captured();
        const std::size_t from = all.size() > lines ? all.size() - lines : 0;
        for (std::size_t i = from; i < all.size(); ++i)
            std::printf("  [t=%.3f] %s\n", all[i].time, all[i].message.c_str());
    }

    HttpTestServer server;
    std::string streamingDir;
};

}  // namespace stunt::test
