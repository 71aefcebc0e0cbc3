/*
 * Runs small scripts against a booted engine with a two-button menu and checks what reached the
 * buttons, Input and the log. The fixture fixes the frame length, so a script time maps to a known
 * frame number, and the click handlers record that number. Tests load a script, step some frames,
 * then compare the recorded clicks, input state and messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/io/log.h"
#include "engine/ui/ui_builders.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class InputScriptTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scenes::clearBuildList();
        Scenes::addToBuild("Menu", [this](Scene&) {
            Canvas* canvas = ui::makeCanvas("Canvas");
            Image* panel = ui::makePanel(canvas, "MainPanel");
            for (const char* name : {"PlayButton", "ShopButton"}) {
                // Play covers x 100 to 300 and Shop x 500 to 700, both y 100 to 200; the pointer
                // coordinates in the tests below rely on this.
                float x = std::string(name) == "PlayButton" ? 100.0f : 500.0f;
                Button* b = ui::makeButton(panel, name, name == std::string("PlayButton") ? "Play" : "Shop",
                                           ui::Layout{x, 100, 200, 100});
                // Records name and frame, as in "PlayButton@3", so a test can tell when a click
                // arrived as well as where. Copying the name pointer is enough because it refers
                // to a string literal.
                b->onClick += [this, name] { clicks.push_back(std::string(name) + "@" + std::to_string(Time::frameCount())); };
            }
        });
        // With 0.1 s frames, frame n is at n / 10 seconds, and a line runs at the first frame that
        // reaches its time.
        setFrameSeconds(0.1);
        boot();
        Scenes::loadNow(0);
    }
    // Compares the whole message and requires warning level, so the same text logged as info
    // doesn't count.
    bool warned(const std::string& message) {
        for (const LogEntry& e : Log::captured())
            if (e.level == LogLevel::Warning && e.message == message) return true;
        return false;
    }
    std::vector<std::string> clicks;
};

TEST_F(InputScriptTest, ActionsRunAtTheirTimesAndFailuresAreLoggedAndSkipped) {
    ASSERT_TRUE(InputScript::loadText(
        "# menu run\n"
        "at 0.25 click MainPanel/PlayButton\n"
        "at 0.25 click Nowhere/Button   # missing: warned, script goes on\n"
        "at 0.45 key down Up\n"
        "at 0.6 click-caption \"Shop\"\n"
        "at 0.6 click-caption \"Credits\"\n"
        "at 0.7 key up Up\n"
        "at 0.7 tilt 0.2 0 -0.9\n"
        "\n"
        "at 1 quit\n"));
    // Ten text lines less the comment and the blank one.
    EXPECT_EQ(InputScript::pendingCount(), 8);
    step(3);  // t = 0.3 at frame 3
    // 0.25 falls between frame 2 (0.2 s) and frame 3 (0.3 s), so the click comes at frame 3.
    EXPECT_EQ(clicks, (std::vector<std::string>{"PlayButton@3"}));
    EXPECT_TRUE(Log::contains("Input script: click MainPanel/PlayButton"));
    EXPECT_TRUE(warned("Input script: click Nowhere/Button: no such object"));
    step(2);  // t = 0.5
    EXPECT_TRUE(Input::getKeyDown(Key::Up));
    step(2);  // t = 0.7
    EXPECT_EQ(clicks.back(), "ShopButton@6");
    EXPECT_TRUE(warned("Input script: click-caption \"Credits\": no active button has that caption"));
    EXPECT_TRUE(Input::getKeyUp(Key::Up));
    EXPECT_NEAR(Input::acceleration().x, 0.2f, 1e-6f);
    EXPECT_FALSE(Application::quitRequested());
    step(3);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(InputScript::pendingCount(), 0);
}

TEST_F(InputScriptTest, ParseErrorsNameTheirLinesAndTheRestStillRuns) {
    InputScript::loadText(
        "at 0.1 key down Warp\n"
        "at soon click MainPanel/PlayButton\n"
        "click MainPanel/PlayButton\n"
        "at 0.1 pointer down 150\n"
        "at 0.1 click-caption \"Play\n"
        "at 0.1 dance\n"
        "at 0.1 pointer down 150 150\n"
        "at 0.2 pointer up\n",
        "menu.txt");
    // The first six lines fail, the fifth for its unclosed quote; the last two form a valid press
    // and release.
    EXPECT_EQ(InputScript::errorCount(), 6);
    EXPECT_TRUE(Log::contains("menu.txt line 1: unknown key \"Warp\": at 0.1 key down Warp"));
    EXPECT_TRUE(Log::contains("menu.txt line 2: bad time \"soon\": at soon click MainPanel/PlayButton"));
    EXPECT_TRUE(Log::contains("menu.txt line 6: unknown action \"dance\": at 0.1 dance"));
    step(3);
    // The press at (150, 150) lands inside Play at frame 1. The release has no coordinates, so it
    // reuses that point, and the click fires at frame 2.
    EXPECT_EQ(clicks, (std::vector<std::string>{"PlayButton@2"}));
}

TEST_F(InputScriptTest, NumberedFingersAreHeldAtOnceAndMoveOnTheirOwn) {
    InputScript::loadText(
        "at 0.1 pointer 1 down 150 150\n"
        "at 0.1 pointer 2 down 600 150\n"
        "at 0.2 pointer 2 move 640 200\n"
        "at 0.3 pointer 1 up\n"
        "at 0.3 pointer -1 down 10 10\n");
    // The rejected line is the one with finger -1.
    EXPECT_EQ(InputScript::errorCount(), 1);
    step(2);  // t = 0.2
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touch(0).fingerId, 1);
    EXPECT_EQ(Input::touch(1).position.x, Canvas::standardToScreen({640, 200}).x);
    step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).fingerId, 2);
}

TEST_F(InputScriptTest, CoveredAndInactiveTargetsAreNotClicked) {
    SceneObject::find("Canvas/MainPanel/ShopButton")->setActive(false);
    // The panel on the second canvas takes the hit but isn't clickable, hence "nothing clickable
    // there" below instead of "covered".
    ui::makePanel(ui::makeCanvas("Popup", 10), "Blocker");
    ASSERT_TRUE(InputScript::load(writeDataFile("run.txt", "at 0 click PlayButton\nat 0 click ShopButton\n")));
    // A failed load must leave the script from run.txt installed, since the step below still
    // expects its warnings.
    EXPECT_FALSE(InputScript::load(dataDir() + "/missing.txt"));
    step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(warned("Input script: click PlayButton: nothing clickable there"));
    EXPECT_TRUE(warned("Input script: click ShopButton: the object is not active"));
}

}  // namespace
