/*
 * Checks the rect arithmetic of the UI with numbers worked out by hand: layouts against a 1280 x
 * 720 canvas, nested and scaled rects, and the canvas size on other screens. rect() is expected in
 * the parent's units without scale, canvasRect() in canvas units with every parent's offset and
 * scale applied, and canvasToScreen() in pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_builders.h"
#include "ui_test_scene.h"

using namespace engine;

namespace {

class RectTransformTest : public stunt::test::UiTest {};

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectTransformTest, LayoutsInsideTheCanvas) {
    struct Case {
        const char* what;
        ui::Layout layout;
        Rect expected;
    };
    // The offset places the pivot relative to the anchor. Centred: x = 640 + 10 - 150 = 500 and y
    // = 360 - 20 - 50 = 290. In the last case the pivot {1, 0} is the bottom-right corner, so the
    // rect extends left and up from (640, 360).
    const Case cases[] = {
        {"fixed rect from bottom-left", ui::Layout{100, 50, 200, 80}, {100, 50, 200, 80}},
        {"centered with offset", ui::Layout::centered(10, -20, 300, 100), {500, 290, 300, 100}},
        {"fill with inset", ui::Layout::fill(16), {16, 16, 1248, 688}},
        {"top-right corner, inward offset", ui::Layout::anchored({1, 1}, {-20, -10}, {120, 60}), {1140, 650, 120, 60}},
        {"bar across the top", ui::Layout::stretch({0, 1}, {1, 1}, {0, -80}, {0, 0}), {0, 640, 1280, 80}},
        {"pivot at a corner", ui::Layout::anchored({0.5f, 0.5f}, {0, 0}, {100, 100}, {1, 0}), {540, 360, 100, 100}},
    };
    Canvas* canvas = ui::makeCanvas("Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = ui::makeObject(canvas, c.what, c.layout);
        expectRect(rt->canvasRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(RectTransformTest, NestedRectsFollowParentsAndScaleAroundThePivot) {
    Canvas* canvas = ui::makeCanvas("Canvas");
    RectTransform* panel = ui::makeObject(canvas, "Panel", ui::Layout{100, 100, 400, 200});
    // Left edge 0.5 x 400 + 10 = 210, right edge 400 - 10 = 390; bottom edge 10, top edge 200 - 10
    // = 190. That makes 180 x 180.
    RectTransform* child = ui::makeObject(panel, "Child", ui::Layout::stretch({0.5f, 0}, {1, 1}, {10, 10}, {-10, -10}));
    expectRect(child->rect(), 210, 10, 180, 180);
    expectRect(child->canvasRect(), 310, 110, 180, 180);

    // Parent scaled 2x around its centre (300, 200): the child scales with it.
    panel->pivot = {0.5f, 0.5f};
    panel->anchoredPosition = {300, 200};
    panel->object().transform().setLocalScale({2, 2, 1});
    expectRect(panel->canvasRect(), -100, 0, 800, 400);
    // The child's corner was (10, -90) from the pivot; doubled, that is (20, -180), which gives
    // (320, 20).
    expectRect(child->canvasRect(), 320, 20, 360, 360);
    expectRect(child->rect(), 210, 10, 180, 180);  // layout itself is unscaled
}

TEST_F(RectTransformTest, CanvasAlwaysHoldsTheWholeReferenceAndGainsRoomAlongOneAxis) {
    Canvas* canvas = ui::makeCanvas("Canvas");
    RectTransform* full = ui::makeObject(canvas, "Full", ui::Layout::fill());
    struct Case {
        int width, height;
        float scale, canvasWidth, canvasHeight;
    };
    // The scale is the smaller of width / 1280 and height / 720. For 2400 x 1080 that is
    // min(1.875, 1.5) = 1.5, and 2400 / 1.5 = 1600 units of width.
    for (const Case c : {Case{1920, 1080, 1.5f, 1280, 720},   // same aspect
                         Case{2400, 1080, 1.5f, 1600, 720},   // wide phone: more width
                         Case{2560, 720, 1.0f, 2560, 720},    // very wide
                         Case{1024, 768, 0.8f, 1280, 960}}) {  // 4:3 tablet: more height
        // The canvas and its child already exist, so they have to follow the new size without
        // being rebuilt.
        Application::setScreenSize(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->size().x, c.canvasWidth, 1e-2f);
        EXPECT_NEAR(canvas->size().y, c.canvasHeight, 1e-2f);
        expectRect(canvas->canvasToScreen(full->canvasRect()), 0, 0, static_cast<float>(c.width),
                   static_cast<float>(c.height));
    }
}

}  // namespace
