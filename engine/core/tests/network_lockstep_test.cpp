// Network lockstep: on the manual clock a frame waits for a web request in flight, so a slow
// answer still lands on the frame after the request, as on a good network; past its cap a
// request stops holding the clock, and the setting turns the lockstep off.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/io/player_settings.h"
#include "engine/net/web_request.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_test_server.h"

namespace stunt::test {
namespace {

class NetworkLockstepTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bootWithEmptyScene();
        ASSERT_TRUE(server.start());
        server.serveDelayed("/slow", "late", 300);
    }
    void TearDown() override {
        engine::WebClient::shutdown();
        EngineTest::TearDown();
    }
    // Frames of 20 ms through the engine's own run loop, as `--fixed-dt 0.02` does.
    void runFrames(long frames) { engine::Engine::run(0, frames, 0.02); }
    HttpTestServer server;
};

TEST_F(NetworkLockstepTest, ASlowAnswerLandsOnTheNextFrameAndPastTheCapTheClockRunsOn) {
    struct Case {
        const char* lockstep;
        const char* capSeconds;
        bool doneAfterOneFrame;
    };
    const Case cases[] = {{"1", "3", true}, {"0", "3", false}, {"1", "0.05", false}};
    for (const Case& c : cases) {
        engine::PlayerSettings::set("net_lockstep", c.lockstep);
        engine::PlayerSettings::set("net_lockstep_cap_seconds", c.capSeconds);
        const double before = engine::Time::unscaledTime();
        auto request = engine::WebRequest::get(server.url("/slow"));
        runFrames(1);
        EXPECT_NEAR(engine::Time::unscaledTime() - before, 0.02, 1e-9) << "simulated time moves by frames only";
        EXPECT_EQ(request->isDone(), c.doneAfterOneFrame) << "lockstep " << c.lockstep << ", cap " << c.capSeconds;
        engine::WebClient::waitAll(5);
        EXPECT_EQ(request->text(), "late");
    }
}

}  // namespace
}  // namespace stunt::test
