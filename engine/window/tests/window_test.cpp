#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "engine/window/frame_renderer.h"
#include "engine/window/gl_window.h"
#include "engine/window/screenshot.h"
#include "engine/window/windowed_player.h"
#include "test_scene.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

struct Rgb {
    int r, g, b;
};

// Red sits in the top byte and the lowest byte is dropped: 0xFFD600FF gives 255, 214, 0.
// Coordinates are cut to whole pixels, not rounded.
Rgb at(const Texture& t, float x, float y) {
    std::uint32_t p = t.pixel(static_cast<int>(x), static_cast<int>(y));
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}

// Pixel-space point (y down) of a RectTransform's centre.
Vec2 pixelCentre(const Component& c, int height) {
    // The canvas gives screen points with y up, while the screenshot counts rows from the top: y =
    // 100 in a 720 high frame becomes row 620.
    RectTransform* rt = c.getComponent<RectTransform>();
    Vec2 screen = rt->canvas()->canvasToScreen(rt->canvasCenter());
    return {screen.x, static_cast<float>(height) - screen.y};
}

class WindowTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The skip returns from SetUp(), so nothing is booted, and the test body does not run
        // either.
        if (!hasDisplay()) GTEST_SKIP() << "No display and no xvfb-run: windowed tests skipped";
        boot();
        test::loadTestScene(scene_);
        // Simulated time moves by the same amount each frame however fast the machine is, so half
        // a second is about 30 frames.
        options_.fixedDt = 1.0 / 60.0;
        options_.vsync = false;
    }
    // Runs frames until simulated time reaches `t`.
    void runUntil(double t) {
        while (Time::time() + 1e-9 < t) ASSERT_TRUE(player_.step());
    }
    Texture loadPng(const std::string& path) {
        Texture t;
        auto bytes = Files::readAllBytes(path);
        // EXPECT is used because a function that returns a value cannot use ASSERT. A failed read
        // stops at the first half of the condition, before bytes is dereferenced.
        EXPECT_TRUE(bytes && t.loadImage(*bytes)) << path;
        return t;
    }

    // Declared before player_, so it is destroyed after it and the addresses the scene keeps stay
    // valid while the player shuts down.
    test::TestScene scene_;
    WindowOptions options_;
    WindowedPlayer player_;
};

TEST_F(WindowTest, ScreenshotShowsTheSceneAndTheUi) {
    const std::string path = dataDir() + "/shots/scene.png";
    options_.screenshots = {{0.5, path}};
    ASSERT_TRUE(player_.open(options_));
    // The extra 0.02 s is longer than one frame of 1/60 s, so the frame due at 0.5 s has been
    // passed when the file is looked for.
    runUntil(0.52);
    ASSERT_TRUE(Files::exists(path));
    EXPECT_FALSE(player_.screenshotFailed());
    Texture shot = loadPng(path);
    if (const char* keep = std::getenv("STUNT_TEST_ARTIFACTS"))  // to look at the frame afterwards
        Files::writeAllBytes(std::string(keep) + "/window_scene.png", *Files::readAllBytes(path));
    // These two must stop the test: the probes below are worked out for 1280 x 720 and would read
    // the wrong pixels in another size.
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);

    struct Probe {
        const char* what;
        Vec2 where;
        // A plain function pointer, so the checks in the table must be lambdas without captures.
        bool (*looksRight)(Rgb);
    };
    auto face = [&](Vec3 p) {
        Vec3 s = scene_.camera->worldToScreenPoint(p, 1280, 720);
        return Vec2{s.x, s.y};
    };
    // The checks compare channels with wide margins, because light and fog shift the exact
    // colours: the red box needs red above 120 and 60 more than green and blue. The button is read
    // 70 pixels left of its centre to keep clear of the caption.
    const Probe probes[] = {
        {"red box", face(test::TestScene::kRedFace), [](Rgb c) { return c.r > 120 && c.r > c.g + 60 && c.r > c.b + 60; }},
        {"green box", face(test::TestScene::kGreenFace), [](Rgb c) { return c.g > 100 && c.g > c.r + 40 && c.g > c.b + 30; }},
        {"blue box", face(test::TestScene::kBlueFace), [](Rgb c) { return c.b > 120 && c.b > c.r + 60 && c.b > c.g + 30; }},
        {"sky", {640, 20}, [](Rgb c) { return c.b > 150 && c.b >= c.r; }},
        {"badge sprite", pixelCentre(*scene_.badge, 720), [](Rgb c) { return c.r > 200 && c.g > 160 && c.b < 80; }},
        {"button", pixelCentre(*scene_.button, 720) + Vec2{-70, 0}, [](Rgb c) { return c.r > 200 && c.g > 110 && c.g < 190 && c.b < 80; }},
    };
    for (const Probe& p : probes) {
        Rgb c = at(shot, p.where.x, p.where.y);
        EXPECT_TRUE(p.looksRight(c)) << p.what << " at (" << p.where.x << ", " << p.where.y << ") is " << c.r << "," << c.g << "," << c.b;
    }

    // The caption (dark on the button) and the title (white on the panel, left aligned) are drawn.
    struct Label {
        const Text* text;
        float dx;
        bool light;
    };
    // The title is left aligned in a box wider than its text, so its window is moved 60 pixels
    // left of the box centre; the caption is searched around its own centre.
    for (const Label& l : {Label{scene_.button->captionText(), 0, false}, Label{scene_.label, -60, true}}) {
        Vec2 centre = pixelCentre(*l.text, 720) + Vec2{l.dx, 0};
        int glyphPixels = 0;
        // Looks at 81 x 21 = 1701 pixels, of which more than 15 must belong to glyphs.
        for (int dy = -10; dy <= 10; ++dy)
            for (int dx = -40; dx <= 40; ++dx) {
                Rgb c = at(shot, centre.x + static_cast<float>(dx), centre.y + static_cast<float>(dy));
                int sum = c.r + c.g + c.b;
                // The sum runs from 0 to 765. Light text needs an average above 200 per channel,
                // dark text one below about 83; each hit adds one.
                glyphPixels += l.light ? sum > 600 : sum < 250;
            }
        EXPECT_GT(glyphPixels, 15) << "no glyph pixels near " << centre.x << "," << centre.y;
    }
}

TEST_F(WindowTest, TexturesAreSampledAsTheirFilterModeAsks) {
    // Two texels, black and white, stretched 200 times: bilinear blends across the middle, point
    // keeps a hard edge.
    auto twoTexels = [](FilterMode mode) {
        auto t = std::make_shared<Texture>(2, 1);
        t->setPixel(0, 0, 0, 0, 0);
        t->setPixel(1, 0, 255, 255, 255);
        t->filterMode = mode;
        // With repeat, the outer edges would blend with the opposite texel; clamping leaves the
        // middle as the only place where the two colours can mix.
        t->wrapMode = WrapMode::Clamp;
        return t;
    };
    Canvas* canvas = ui::makeCanvas("FilterCanvas", 500);
    // Centred in a 1280 x 720 frame, a width of 400 covers columns 440 to 840. The offset of 100
    // is upwards, so this image lies around row 260 and the bilinear one around row 460.
    ui::makeRawImage(canvas, "Point", twoTexels(FilterMode::Point), ui::Layout::centered(0, 100, 400, 80));
    ui::makeRawImage(canvas, "Bilinear", twoTexels(FilterMode::Bilinear), ui::Layout::centered(0, -100, 400, 80));
    const std::string path = dataDir() + "/shots/filter.png";
    options_.screenshots = {{0.1, path}};
    ASSERT_TRUE(player_.open(options_));
    runUntil(0.12);
    Texture shot = loadPng(path);
    // 40 % across: just left of the middle of the stretched pair.
    const Rgb point = at(shot, 440 + 160, 360 - 100);
    // Column 600 is 0.4 of the width, or 0.8 texels in. Point sampling is still in the black texel
    // there, while bilinear is 0.3 past its centre and gives about 0.3 * 255 = 76.
    const Rgb blended = at(shot, 440 + 160, 360 + 100);
    EXPECT_LT(point.r, 10) << "point sampling keeps the black texel";
    EXPECT_GT(blended.r, 40) << "bilinear sampling blends towards the white texel";
}

TEST_F(WindowTest, ClickOnTheButtonCentreReachesItsListener) {
    ASSERT_TRUE(player_.open(options_));
    runUntil(0.1);
    auto push = [](Uint32 type, Vec2 p) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(p.x);
            e.motion.y = static_cast<Sint32>(p.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(p.x);
            e.button.y = static_cast<Sint32>(p.y);
        }
        // SDL copies the event into its queue, so the local one may go. A result of 0 means an
        // event filter dropped it, which fails the test too.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    // Press and release are pushed in different frames, so the button is held for a frame before
    // it is let go. One more step follows before the caller reads the count.
    auto click = [&](Vec2 p) {
        push(SDL_MOUSEMOTION, p);
        push(SDL_MOUSEBUTTONDOWN, p);
        ASSERT_TRUE(player_.step());
        push(SDL_MOUSEBUTTONUP, p);
        ASSERT_TRUE(player_.step());
        ASSERT_TRUE(player_.step());
    };
    // Window coordinates equal drawable pixels here (no high-density scaling under Xvfb).
    const Vec2 centre = pixelCentre(*scene_.button, 720);
    click({centre.x + 300, centre.y});  // beside the button, still on the panel
    EXPECT_EQ(scene_.clicks, 0);
    click(centre);
    // Exactly one, so a click delivered twice fails as well.
    EXPECT_EQ(scene_.clicks, 1);
}

// A phone's two thumbs: each finger of the window arrives as a pointer of its own, both held at
// once, each followed as it moves and until it lifts.
TEST_F(WindowTest, FingersArriveAsPointersOfTheirOwnHeldAtOnce) {
    ASSERT_TRUE(player_.open(options_));
    runUntil(0.1);
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    finger(SDL_FINGERDOWN, 70, 0.9f, 0.8f);
    finger(SDL_FINGERDOWN, 90, 0.1f, 0.8f);
    ASSERT_TRUE(player_.step());
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_NEAR(Input::touch(0).position.x, 0.9f * 1280, 1);
    EXPECT_NEAR(Input::touch(0).position.y, 0.2f * 720, 1);
    finger(SDL_FINGERMOTION, 90, 0.3f, 0.8f);
    finger(SDL_FINGERUP, 70, 0.9f, 0.8f);
    ASSERT_TRUE(player_.step());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_NEAR(Input::touch(0).position.x, 0.3f * 1280, 1);
}

// On a keyboard, E tilts the phone's right edge down and Q its left edge: gravity then pulls
// toward that edge (positive x for the right).
TEST_F(WindowTest, TiltKeysLeanTheReadingTowardTheLoweredEdge) {
    ASSERT_TRUE(player_.open(options_));
    runUntil(0.1);
    auto key = [](Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    for (auto [k, sign] : {std::pair{SDLK_e, 1.0f}, std::pair{SDLK_q, -1.0f}}) {
        key(SDL_KEYDOWN, k);
        ASSERT_TRUE(player_.step());
        ASSERT_TRUE(player_.step());
        EXPECT_GT(Input::acceleration().x * sign, 0.3f) << SDL_GetKeyName(k);
        key(SDL_KEYUP, k);
        ASSERT_TRUE(player_.step());
        ASSERT_TRUE(player_.step());
        EXPECT_EQ(Input::acceleration().x, 0);
    }
}

// A screen on which nothing changes is drawn once and then left on show; a change in the UI or
// the 3D view draws again, and so does a due screenshot, which must see the frame.
TEST_F(WindowTest, UnchangedFramesAreNotDrawnAgain) {
    const std::string path = dataDir() + "/idle.png";
    options_.screenshots = {{0.5, path}};
    ASSERT_TRUE(player_.open(options_));
    runUntil(0.1);
    const FrameRenderer& r = *player_.renderer();
    const long settled = r.framesDrawn();
    runUntil(0.3);
    EXPECT_EQ(r.framesDrawn(), settled);
    EXPECT_FALSE(r.drewFrame());

    scene_.label->text = "Changed";
    ASSERT_TRUE(player_.step());
    EXPECT_EQ(r.framesDrawn(), settled + 1);
    scene_.camera->transform().translate({0.1f, 0, 0});
    ASSERT_TRUE(player_.step());
    ASSERT_TRUE(player_.step());
    EXPECT_EQ(r.framesDrawn(), settled + 2);

    runUntil(0.52);
    EXPECT_EQ(r.framesDrawn(), settled + 3);
    const Texture shot = loadPng(path);
    EXPECT_GT(at(shot, pixelCentre(*scene_.badge, 720).x, pixelCentre(*scene_.badge, 720).y).r, 200)
        << "the screenshot shows the frame";
}

// Behind an opaque full-screen panel the 3D view cannot be seen: the camera moving there draws
// nothing, a see-through or partial panel does not hide it, and the view draws again once the
// panel goes.
TEST_F(WindowTest, ViewMovingBehindAnOpaqueFullScreenPanelIsNotDrawn) {
    Canvas* canvas = scene_.badge->getComponent<RectTransform>()->canvas();
    Image* cover = ui::makePanel(canvas, "Cover", ui::Layout::fill(), {0.1f, 0.1f, 0.2f, 1});
    RectTransform* coverRect = cover->getComponent<RectTransform>();
    ASSERT_NE(coverRect, nullptr);
    ASSERT_TRUE(player_.open(options_));
    runUntil(0.1);
    const FrameRenderer& r = *player_.renderer();
    auto drawsWhileTheCameraMoves = [&] {
        const long before = r.framesDrawn();
        for (int i = 0; i < 5; ++i) {
            scene_.camera->transform().translate({0.05f, 0, 0});
            EXPECT_TRUE(player_.step());
        }
        return r.framesDrawn() - before;
    };
    EXPECT_EQ(drawsWhileTheCameraMoves(), 0);

    struct Case {
        const char* what;
        Color color;
        Vec2 size;  // of the canvas, 1 = whole
    };
    for (const Case& c : {Case{"see-through", {0.1f, 0.1f, 0.2f, 0.9f}, {1, 1}}, Case{"partial", {0.1f, 0.1f, 0.2f, 1}, {1, 0.9f}}}) {
        cover->color = c.color;
        coverRect->anchorMax = c.size;
        EXPECT_EQ(drawsWhileTheCameraMoves(), 5) << c.what;
    }
    cover->color = {0.1f, 0.1f, 0.2f, 1};
    coverRect->anchorMax = {1, 1};
    EXPECT_EQ(drawsWhileTheCameraMoves(), 1) << "the cover itself changed once";
    cover->object().setActive(false);
    EXPECT_EQ(drawsWhileTheCameraMoves(), 5);
}

// A widget moved by a fraction of a pixel shows nothing new; the frame is drawn again once its
// edges have moved by a whole pixel.
TEST_F(WindowTest, SubPixelWidgetMovesAreDrawnOncePerWholePixel) {
    ASSERT_TRUE(player_.open(options_));
    runUntil(0.1);
    const FrameRenderer& r = *player_.renderer();
    RectTransform* badge = scene_.badge->getComponent<RectTransform>();
    ASSERT_NE(badge, nullptr);
    const long before = r.framesDrawn();
    for (int i = 0; i < 20; ++i) {  // 2 px in steps of a tenth
        badge->anchoredPosition.x += 0.1f;
        ASSERT_TRUE(player_.step());
    }
    EXPECT_GE(r.framesDrawn() - before, 1);
    EXPECT_LE(r.framesDrawn() - before, 3);
}

// A change in a few widgets redraws only around them, and what the window then shows is, pixel
// for pixel, the frame a whole redraw makes: over the 3D view and under an opaque cover, with the
// last frame kept in the back buffer (changes shown by copy) or offscreen.
TEST_F(WindowTest, ChangedWidgetsRedrawOnlyTheirPlaceAndShowTheWholeFrame) {
    Canvas* canvas = scene_.badge->getComponent<RectTransform>()->canvas();
    Image* cover = ui::makePanel(canvas, "Cover", ui::Layout::fill(), {0.1f, 0.1f, 0.2f, 1});
    cover->object().setActive(false);
    cover->transform().setSiblingIndex(0);
    ASSERT_TRUE(player_.open(options_));
    FrameRenderer& r = *player_.renderer();
    Texture shown;
    long shownPixelsDrawn = 0;
    Engine::hooks().render.push_back([&] {  // after the player's own: the frame before it is shown
        if (!r.drewFrame()) return;
        shown = Screenshot::capture(1280, 720);
        shownPixelsDrawn = r.pixelsDrawn();
    });
    RectTransform* badge = scene_.badge->getComponent<RectTransform>();
    struct Change {
        const char* what;
        std::function<void()> make;
        bool inTheView = false;  // hidden by the cover
    };
    const Change changes[] = {
        {"badge moved clear of its old place, by no whole pixel", [&] {
             badge->anchoredPosition.x += 3.4f;
             badge->anchoredPosition.y = badge->anchoredPosition.y < -100 ? -20.0f : -170.0f;
         }},
        {"title of another length", [&] { scene_.label->text = scene_.label->text.size() > 8 ? "Track" : "Stunt Test Track"; }},
        {"a box moved clear of its old place in the 3D view", [&] {
             Transform& box = SceneObject::find("Red")->transform();
             box.rotate({0, 4.0f, 0});
             box.translate({0, box.position().y > 1.5f ? -1.2f : 1.2f, 0});
         }, true},
    };
    for (const bool byCopy : {true, false}) {
        if (byCopy && !player_.window()->canShowParts()) {
            ADD_FAILURE() << "this X server's GL shows no parts of the back buffer: only the offscreen way is tested";
            continue;
        }
        r.showChangesByCopy(byCopy);
        for (const bool covered : {false, true}) {
            cover->object().setActive(covered);
            for (const Change& change : changes) {
                if (covered && change.inTheView) continue;
                const std::string what = std::string(change.what) + (covered ? ", covered" : "") + (byCopy ? ", by copy" : ", offscreen");
                // Twice: the first after a whole frame may draw whole (a swapped back buffer).
                // A moved object is drawn on its way over a few frames: until it is settled.
                for (int time = 0; time < 2; ++time) {
                    runUntil(Time::time() + 0.1);
                    change.make();
                    ASSERT_TRUE(player_.step());
                    ASSERT_TRUE(r.drewFrame());
                    EXPECT_EQ(r.rectsToShow().empty(), !byCopy) << what;
                    for (int frame = 0; frame < 30 && r.drewFrame(); ++frame) ASSERT_TRUE(player_.step());
                    ASSERT_FALSE(r.drewFrame()) << what;
                }
                EXPECT_LT(shownPixelsDrawn, 1280L * 720 / 10) << what;
                const Texture partial = shown;
                r.requestRedraw();
                ASSERT_TRUE(player_.step());
                ASSERT_EQ(shownPixelsDrawn, 1280L * 720);
                ASSERT_EQ(partial.pixels().size(), shown.pixels().size());
                std::size_t differing = 0;
                for (std::size_t i = 0; i < shown.pixels().size(); ++i) differing += partial.pixels()[i] != shown.pixels()[i];
                EXPECT_EQ(differing, 0u) << what;
            }
        }
    }
}

// When the display does not answer, SDL falls back to a driver that shows nothing, where every
// frame drawn stays in the GL driver's memory: that is no display, and no window opens on it.
TEST_F(WindowTest, VideoDriversThatShowNothingAreNoDisplay) {
    options_.displayWaitSeconds = 0;
    for (const char* driver : {"offscreen", "dummy"}) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        EXPECT_FALSE(hasDisplay(0)) << driver;
        EXPECT_FALSE(player_.open(options_)) << driver;
        unsetenv("SDL_VIDEODRIVER");
        EXPECT_TRUE(Log::contains("Window: SDL's video driver '" + std::string(driver) + "' shows nothing; no window is opened"));
    }
    EXPECT_TRUE(Log::contains("Window: no display answered (SDL offered only its 'offscreen' driver, which shows nothing)"));
    EXPECT_TRUE(hasDisplay(0));
    // The probes may have been the virtual display's last clients, so it may be resetting: the
    // window waits for it as the game does.
    options_.displayWaitSeconds = 5;
    EXPECT_TRUE(player_.open(options_));
}

TEST_F(WindowTest, MissingFontIsLoggedAndTheFrameStillDraws) {
    // Has to be set before open(), so the player starts with the bad path.
    PlayerSettings::set("font_path", dataDir() + "/no-such-font.ttf");
    const std::string path = dataDir() + "/nofont.png";
    options_.screenshots = {{0.1, path}};
    ASSERT_TRUE(player_.open(options_));
    runUntil(0.12);
    // The settings are shared by the whole process, so the bad path is removed before another test
    // can pick it up.
    PlayerSettings::clear();
    // Matches the wording of the log message, which must be changed in both places.
    EXPECT_TRUE(Log::contains("Font: cannot load '" + dataDir() + "/no-such-font.ttf'; regular text is not drawn"));
    EXPECT_TRUE(Files::exists(path));
}

}  // namespace
}  // namespace engine
