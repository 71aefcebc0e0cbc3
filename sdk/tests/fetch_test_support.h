/*
 * Gives fetch tests a fixture, a recording receiver and a search over captured log lines. SetUp
 * puts the SDK's static state back to known values and starts the loopback server. A test then
 * calls bootWith, which boots the engine, loads one empty scene and attaches the receiver to an
 * object there, so host and delegate are null until that call. The receiver keeps each result and,
 * when forwardToStore is set, passes it to MarqelAds::init and keeps the text of what that throws.
 */
#pragma once
// Shared pieces of the fetch tests: a result receiver that records what it gets (and, like the
// splash, hands results to the store), and a booted engine with a loopback server.
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/io/log.h"
#include "engine/net/reachability.h"
#include "sdk/a_game_utils.h"
#include "sdk/marqel_ads.h"
#include "sdk/string_cipher.h"
#include "sdk/utils_zeb_sdk.h"
#include "sdk/zeb_network_handler_delegate.h"
#include "startup/marqellocal.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_test_server.h"

namespace stunt::test {

class RecordingDelegate : public ZebAdSdk::ZEBNetworkHandlerDelegate {
public:
    std::vector<std::string> failures;
    std::vector<std::string> successes;
    std::vector<std::string> storeErrors;  // what MarqelAds::init threw
    bool forwardToStore = false;

    void NetworkCallFailure(const std::string& errorMsg) override {
        failures.push_back(errorMsg);
        // The result is recorded before it is forwarded, so a test still sees it when the store
        // throws. A failure travels on as an empty optional, which differs from a success with
        // empty text.
        if (forwardToStore) forward(std::nullopt);
    }
    void NetworkCallSuccess(const std::string& data) override {
        successes.push_back(data);
        if (forwardToStore) forward(data);
    }
    int calls() const { return static_cast<int>(failures.size() + successes.size()); }

private:
    void forward(const ZebAdSdk::NString& data) {
        // An exception from the store ends here as an entry in storeErrors and a log line, so it
        // does not escape into the code that delivers the result.
        try {
            ZebAdSdk::MarqelAds::init(data);
        } catch (const std::exception& error) {
            storeErrors.emplace_back(error.what());
            engine::Log::error("Ads Not Initialized");
        }
    }
};

inline bool logHasLineStartingWith(const std::string& prefix) {
    for (const engine::LogEntry& entry : engine::Log::captured())
        if (entry.message.starts_with(prefix)) return true;
    return false;
}

class FetchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // ctest runs each case in its own process; this keeps a plain run of the binary honest too.
        ZebAdSdk::MarqelAds::HaltEverything = false;
        ZebAdSdk::MarqelAds::isadIDS_loadcounter = 0;
        ZebAdSdk::MarqelAds::isDataRead = false;
        ZebAdSdk::MarqelAds::dataObj.reset();
        ZebAdSdk::MarqelAds::packageName.reset();
        ZebAdSdk::UtilsZebSdk::isDebugOn = false;
        Marqellocal::xmltype = ZebAdSdk::XML::Local;
        // A fatal assertion in SetUp keeps the test body from running, so no test works against a
        // server that did not start.
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion, so a forced offline state does not leak out
        // of a test that stopped half way.
        engine::Reachability::forceOffline(false);
        server.stop();
        EngineTest::TearDown();
    }

    void bootWith(engine::Platform platform = engine::Platform::Android) {
        // With the list cleared, index 0 in loadNow below can mean nothing but the empty scene.
        engine::Scenes::clearBuildList();
        engine::Scenes::addToBuild("Empty", [](engine::Scene&) {});
        engine::EngineConfig config;
        config.platform = platform;
        boot(config);
        engine::Scenes::loadNow(0);
        ZebAdSdk::AGameUtils::loadBuildSettings();
        host = engine::SceneObject::create("Splash");
        delegate = host->addComponent<RecordingDelegate>();
    }

    std::string encrypted(const std::string& plain) const {
        return ZebAdSdk::StringCipher::Encrypt(plain, ZebAdSdk::AGameUtils::Cipher_Passwords);
    }

    std::string refusedUrl() const {
        return "http://127.0.0.1:" + std::to_string(HttpTestServer::refusedPort()) + "/config/account.txt";
    }

    HttpTestServer server;
    engine::SceneObject* host = nullptr;
    RecordingDelegate* delegate = nullptr;
};

}  // namespace stunt::test
