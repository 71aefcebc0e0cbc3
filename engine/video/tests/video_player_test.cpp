/*
 * Drives the full-screen player through the engine's frame loop with a fixed step and checks what
 * is shown, when it ends and how often the finish callback runs. The tests cover natural end, tap,
 * replacement by another video, an unplayable file and a screen size change. They share a callback
 * counter, and find the overlay by its object name, so renaming it in the player breaks them.
 */
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/io/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_builders.h"
#include "engine/video/loading_clip_painter.h"
#include "engine/video/tests/video_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace engine;
using namespace stunt::test;

class VideoPlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        // Frames of 0.02 s against pictures of 0.04 s: each picture stays up for two steps.
        setFrameSeconds(1.0 / 50.0);
    }
    void TearDown() override {
        // Time scale and screen size are static settings that tests here change, so they are put
        // back for whichever test runs next.
        Time::setTimeScale(1);
        Application::setScreenSize(1280, 720);
        EngineTest::TearDown();
    }
    bool play() { return VideoPlayer::playFullScreen(loadingClipPath(), [this] { ++finishedCalls; }); }
    static SceneObject* overlay() { return SceneObject::find("VideoOverlay"); }
    int finishedCalls = 0;
};

TEST_F(VideoPlayerTest, PlaysToTheEndOnUnscaledTimeThenRemovesItself) {
    Time::setTimeScale(0);  // a paused game still plays the video
    ASSERT_TRUE(play());
    ASSERT_TRUE(VideoPlayer::isPlaying());
    Ref<VideoPlayer> player = VideoPlayer::current();
    ASSERT_NE(overlay(), nullptr);
    ASSERT_FALSE(Canvas::inDrawOrder().empty());
    EXPECT_EQ(&Canvas::inDrawOrder().back()->object(), overlay()) << "drawn over everything";

    // The texture exists before the first step but is still black; its revision must rise once a
    // picture is copied in.
    const std::uint64_t before = player->texture()->revision();
    step();
    EXPECT_EQ(player->framesShown(), 1);
    EXPECT_GT(player->texture()->revision(), before) << "the renderer must see a new picture";
    Texture drawn;
    LoadingClipPainter::paint(drawn, 0);
    EXPECT_LT(meanDifference(*player->texture(), drawn), 6.0);

    stepSeconds(1.0);
    // The video clock began at 0 in the step above, so at 1.0 s pictures 0 to 25 are due, which is
    // 26; the tolerance covers rounding at a frame boundary.
    EXPECT_NEAR(player->framesShown(), 26, 1);
    // The clock is now near 3.0 s, before the last picture's time of 79 / 25 = 3.16 s.
    stepSeconds(2.0);
    EXPECT_TRUE(VideoPlayer::isPlaying()) << "not before the last picture had its time";
    EXPECT_EQ(finishedCalls, 0);

    // About 3.3 s, past 3.16 + 0.04 = 3.2 s, when the last picture's time is over.
    stepSeconds(0.3);
    EXPECT_FALSE(VideoPlayer::isPlaying());
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(Log::count("Video finished"), 1);
    EXPECT_FALSE(Log::contains("Video cancelled"));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(player) << "the overlay is destroyed";
    // More frames after the end must not run the callback again.
    step(5);
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(VideoPlayerTest, ATapAnywhereCancelsWithoutReachingTheUiBelow) {
    Canvas* game = ui::makeCanvas("Game");
    // This button fills the whole canvas, so a tap that leaked through the overlay would hit it
    // wherever it landed.
    Button* below = ui::makeButton(game, "Below", "Below", ui::Layout::fill());
    int belowClicks = 0;
    below->onClick += [&] { ++belowClicks; };

    ASSERT_TRUE(play());
    step(10);
    ASSERT_TRUE(VideoPlayer::isPlaying());
    Input::setPointer({100, 650}, true);
    // The player ends on the press, not the release, so this one step is enough.
    step();
    EXPECT_FALSE(VideoPlayer::isPlaying());
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(Log::count("Video cancelled"), 1);
    // The release comes after the video has ended; it must not turn into a click on the button
    // below.
    Input::setPointer({100, 650}, false);
    step(2);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_FALSE(Log::contains("Video finished"));

    // With the video gone the same tap reaches the game again.
    EXPECT_EQ(EventSystem::clickAt({100, 650}), below);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(VideoPlayerTest, ThePictureKeepsItsAspectRatioOnAnyScreen) {
    Application::setScreenSize(1000, 1000);
    ASSERT_TRUE(play());
    step();
    Canvas* canvas = overlay()->getComponent<Canvas>();
    const Vec2 area = canvas->size();
    const Rect r = VideoPlayer::current()->picture()->rectTransform()->canvasRect();
    EXPECT_NEAR(r.width, area.x, 0.5f);
    // The clip is 16:9, so on a square screen the width is the limit and the height is 9/16 of it,
    // with equal bars above and below.
    EXPECT_NEAR(r.height, area.x * 9 / 16, 0.5f);
    EXPECT_NEAR(r.y + r.height / 2, area.y / 2, 0.5f) << "centred";

    Application::setScreenSize(1280, 720);
    // The player compares the canvas size in each update, so one step is enough to refit.
    step();
    const Rect wide = VideoPlayer::current()->picture()->rectTransform()->canvasRect();
    EXPECT_NEAR(wide.width, 1280, 0.5f);
    EXPECT_NEAR(wide.height, 720, 0.5f);
}

TEST_F(VideoPlayerTest, AnUnplayableFileLeavesNothingBehindAndStillFinishes) {
    const std::string broken = writeDataFile("broken.mp4", std::string(2000, 'z'));
    // One file exists but is not a video, the other does not exist; both must still report the
    // finish exactly once, or a caller waiting on it would hang.
    for (const std::string& path : {broken, dataDir() + "/missing.mp4"}) {
        finishedCalls = 0;
        EXPECT_FALSE(VideoPlayer::playFullScreen(path, [this] { ++finishedCalls; }));
        EXPECT_EQ(finishedCalls, 1);
        EXPECT_TRUE(loggedErrorAbout(path));
        EXPECT_FALSE(VideoPlayer::isPlaying());
        step();
        EXPECT_EQ(overlay(), nullptr);
    }
}

TEST_F(VideoPlayerTest, StartingAnotherVideoCancelsTheFirst) {
    int first = 0;
    ASSERT_TRUE(VideoPlayer::playFullScreen(loadingClipPath(), [&] { ++first; }));
    step(3);
    ASSERT_TRUE(play());
    // The first callback runs inside the second playFullScreen() call, before the new overlay is
    // built.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(Log::count("Video cancelled"), 1);
    step();
    EXPECT_TRUE(VideoPlayer::isPlaying());
    // Only the new overlay's canvas may remain after the step.
    EXPECT_EQ(Canvas::inDrawOrder().size(), 1u);
    VideoPlayer::cancel();
    EXPECT_EQ(finishedCalls, 1);
}

}  // namespace
