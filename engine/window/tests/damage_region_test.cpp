/*
 * Checks damage tracking in two steps, each driven by a table of cases on a 200 x 100 screen. The
 * first test feeds float areas straight into a DamageRegion and compares the pixel rectangles
 * after finish(). The second lets a QuadBatch compare its quads with a kept frame and report the
 * differences into such a region. Both need the same order: reset, add, finish, then read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/window/damage_region.h"
#include "engine/window/quad_batch.h"

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it must stay in PixelRect's namespace,
// outside the unnamed one; failures then print readable rectangles.
void PrintTo(const PixelRect& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}"; }

namespace {

// Two corners, not a position and a size.
struct Area {
    float x0, y0, x1, y1;
};

TEST(DamageRegionTest, AreasBecomeDisjointPixelRectanglesOrTheWholeScreen) {
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        std::vector<Area> areas;
        int maxRects;
        long uniteUpTo;
        bool whole;
        std::vector<PixelRect> rects;
    };
    // In the first case x from 10.5 to 30 touches pixels 10 to 30; one more on each side gives 9
    // to 31, a width of 22. The two areas set apart have a common box of 102 x 12 = 1224 pixels:
    // within a limit of 1500 they unite, with 1000 they stay two. The 150 x 80 area grows to 151 x
    // 81 = 12231 pixels, over half of 20000.
    const Case cases[] = {
        {"grown to the pixels touched, plus one", {{10.5f, 20.2f, 30.0f, 40.7f}}, 8, 0, false, {{9, 19, 22, 23}}},
        {"cut to the screen", {{-50, -50, 5, 5}, {190, 90, 300, 300}}, 8, 0, false, {{0, 0, 6, 6}, {189, 89, 11, 11}}},
        {"off the screen: nothing", {{-50, -50, -20, -20}}, 8, 0, false, {}},
        {"a caption inside its button: one", {{10, 10, 60, 30}, {20, 15, 40, 25}}, 8, 0, false, {{9, 9, 52, 22}}},
        {"close neighbours: one", {{10, 10, 20, 20}, {24, 10, 34, 20}}, 8, 0, false, {{9, 9, 26, 12}}},
        {"apart: two", {{10, 10, 20, 20}, {100, 10, 110, 20}}, 8, 0, false, {{9, 9, 12, 12}, {99, 9, 12, 12}}},
        {"a chain merged as it grows", {{10, 10, 20, 20}, {50, 10, 60, 20}, {18, 10, 52, 20}}, 8, 0, false, {{9, 9, 52, 12}}},
        {"more than allowed: the nearest merged", {{10, 10, 20, 20}, {40, 10, 50, 20}, {150, 80, 160, 90}}, 2, 0, false,
         {{150 - 1, 79, 12, 12}, {9, 9, 42, 12}}},
        {"apart, but their box small enough: one", {{10, 10, 20, 20}, {100, 10, 110, 20}}, 8, 1500, false, {{9, 9, 102, 12}}},
        {"apart, and their box too large: two", {{10, 10, 20, 20}, {100, 10, 110, 20}}, 8, 1000, false, {{9, 9, 12, 12}, {99, 9, 12, 12}}},
        {"past half the screen: whole", {{0, 0, 150, 80}}, 8, 0, true, {}},
        {"an area of no known place: whole", {{nan, 0, 10, 10}}, 8, 0, true, {}},
    };
    for (const Case& c : cases) {
        DamageRegion d;
        d.reset(200, 100);
        for (const Area& a : c.areas) d.add(a.x0, a.y0, a.x1, a.y1);
        d.finish(c.maxRects, c.uniteUpTo);
        EXPECT_EQ(d.whole(), c.whole) << c.what;
        // For a whole-screen result only the pixel count is checked, not the rectangle list.
        if (c.whole) {
            EXPECT_EQ(d.pixels(), 200 * 100) << c.what;
            continue;
        }
        // The order of the rectangles counts too, so the expected lists follow the order in which
        // finish() leaves them.
        EXPECT_EQ(d.rects(), c.rects) << c.what;
    }
}

// The quads' damage against the frame on show: exact, in the old and the new place.
TEST(DamageRegionTest, QuadsDamageWhereTheyDifferFromTheShownFrame) {
    // The ids only have to differ, so that swapping one for the other is a change.
    constexpr GLuint kTex = 7, kOther = 8;
    // Here the rectangle is x, y, width, height, unlike Area above.
    struct Quad {
        GLuint texture;
        Rect at;
        Color color;
    };
    const Color white{1, 1, 1, 1};
    const std::vector<Quad> shown = {
        {kTex, {0, 0, 200, 100}, white},       // a background
        {kTex, {10, 10, 20, 20}, white},       // a button
        {kOther, {100, 60, 30, 10}, white},    // a caption
    };
    struct Case {
        const char* what;
        std::vector<Quad> now;
        std::vector<GLuint> reuploaded;
        std::vector<PixelRect> rects;
    };
    // The tenth-of-a-pixel move covers 10 to 30.1, which grows to 9 to 32, hence a width of 23 in
    // one rectangle. In the last case the caption moves up one place in the list yet is not
    // damaged: only the removed button's area is.
    const Case cases[] = {
        {"the same: nothing", shown, {}, {}},
        {"moved a tenth of a pixel", {shown[0], {kTex, {10.1f, 10, 20, 20}, white}, shown[2]}, {}, {{9, 9, 23, 22}}},
        {"moved apart: old and new place", {shown[0], {kTex, {60, 10, 20, 20}, white}, shown[2]}, {}, {{9, 9, 22, 22}, {59, 9, 22, 22}}},
        {"another colour", {shown[0], shown[1], {kOther, {100, 60, 30, 10}, {1, 0, 0, 1}}}, {}, {{99, 59, 32, 12}}},
        {"another texture", {shown[0], shown[1], {kTex, {100, 60, 30, 10}, white}}, {}, {{99, 59, 32, 12}}},
        {"its texture uploaded again", shown, {kOther}, {{99, 59, 32, 12}}},
        {"a quad more at the end", {shown[0], shown[1], shown[2], {kOther, {140, 60, 10, 10}, white}}, {}, {{139, 59, 12, 12}}},
        {"a quad less in the middle", {shown[0], shown[2]}, {}, {{9, 9, 22, 22}}},
    };
    for (const Case& c : cases) {
        gl::QuadBatch batch;
        batch.begin(200, 100);
        for (const Quad& q : shown) batch.add(q.texture, q.at, {0, 0, 1, 1}, q.color);
        // Must come before the second begin(), as it makes the quads just added the frame that
        // addDamage() compares with.
        batch.keepAsShown();
        batch.begin(200, 100);
        for (const Quad& q : c.now) batch.add(q.texture, q.at, {0, 0, 1, 1}, q.color);
        DamageRegion d;
        d.reset(200, 100);
        batch.addDamage(d, c.reuploaded);
        d.finish(8);
        // None of these changes is large enough for a full redraw, so falling back to the whole
        // screen would be a failure even if it showed the right picture.
        EXPECT_FALSE(d.whole()) << c.what;
        EXPECT_EQ(d.rects(), c.rects) << c.what;
    }
}

}  // namespace
}  // namespace engine
