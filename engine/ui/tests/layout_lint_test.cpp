/*
 * Builds small UI trees on a 1280 x 720 screen and checks what LayoutLint::check() says about
 * them. SetUp gives each test a fresh canvas; a test adds objects, compares the findings, then
 * changes or extends the same tree and checks again, so later expectations depend on the objects
 * made earlier. Where whole vectors are compared, the wording and the order of the findings both
 * count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/layout_lint.h"
#include "engine/ui/lies_over.h"
#include "engine/ui/ui_builders.h"
#include "ui_test_scene.h"

using namespace engine;

namespace {

class LayoutLintTest : public stunt::test::UiTest {
protected:
    void SetUp() override {
        // Must run first: it loads the empty scene that makeCanvas then builds in.
        UiTest::SetUp();
        canvas = ui::makeCanvas("Canvas");
    }
    static std::vector<std::string> findings() { return LayoutLint::check(); }
    // Matches a substring, and runs the whole check again on each call, so it sees the tree as it
    // is now.
    static bool reports(const std::string& part) {
        for (const std::string& f : findings())
            if (f.find(part) != std::string::npos) return true;
        return false;
    }
    Canvas* canvas = nullptr;
};

TEST_F(LayoutLintTest, ATextWiderOrTallerThanItsRectOrOffTheScreenIsReported) {
    // Without the window's fonts a character measures 0.6 em and a line one fontSize.
    ui::makeText(canvas, "Fits", "Daily Reward", ui::Layout{100, 100, 250, 40}, 30);
    // 12 characters x 0.6 x 30 = 216 wide, more than 150; the same text fits the 250 of the rect
    // above.
    ui::makeText(canvas, "Wide", "Daily Reward", ui::Layout{100, 200, 150, 40}, 30);
    ui::makeText(canvas, "Tall", "One\nTwo", ui::Layout{100, 300, 250, 40}, 30);
    ui::makeText(canvas, "Cut", "Daily Reward", ui::Layout{-100, 400, 250, 40}, 30, TextAlignment::MiddleLeft);
    // 33 characters at 12 units each would take 396 on one line. Wrapped at 200 they take two
    // lines, 40 high, which fits in 120.
    Text* wrapped = ui::makeText(canvas, "Wrapped", "a long line that wraps in its box", ui::Layout{400, 300, 200, 120}, 20);
    wrapped->wrap = true;
    const std::vector<std::string> all = findings();
    // Exactly three, so a finding about Fits or Wrapped fails the test as well.
    ASSERT_EQ(all.size(), 3u) << ::testing::PrintToString(all);
    EXPECT_TRUE(reports("Canvas/Wide needs 216 x 30, its rect is 150 x 40"));
    EXPECT_TRUE(reports("Canvas/Tall needs"));
    EXPECT_TRUE(reports("Canvas/Cut runs off the screen"));
}

TEST_F(LayoutLintTest, OverlapsAreReportedUnlessOnAnAncestorOrDeclared) {
    Image* card = ui::makePanel(canvas, "Card", ui::Layout{100, 100, 300, 200});
    ui::makePanel(card, "OnTheCard", ui::Layout{10, 10, 100, 100});  // its parent: fine
    // The card ends at (400, 300) and the badge starts at (350, 250), so they share a 50 x 50
    // corner.
    ui::makePanel(canvas, "Badge", ui::Layout{350, 250, 100, 100});   // over the card's corner
    EXPECT_EQ(findings(), (std::vector<std::string>{"Canvas/Badge overlaps Canvas/Card"}));

    canvas->object().findChild("Badge")->addComponent<LiesOver>(std::vector<std::string>{"Card"});
    EXPECT_TRUE(findings().empty());

    // A modal dialog covers the screen under it, but its own parts must not collide; a text is
    // judged by where its glyphs go, not by its whole rect.
    Image* dialog = ui::makePanel(canvas, "Dialog", ui::Layout::fill());
    dialog->object().addComponent<LiesOver>();
    ui::makePanel(dialog, "Day", ui::Layout{600, 100, 140, 190});
    // About 118 x 28 of glyphs, centred in the same rect as Day, so they land on it.
    ui::makeText(dialog, "Claimed", "Claimed", ui::Layout{600, 100, 140, 190}, 28);
    ui::makeText(dialog, "Far", "x", ui::Layout{300, 400, 500, 40}, 20);
    EXPECT_EQ(findings(), (std::vector<std::string>{"Canvas/Dialog/Claimed overlaps Canvas/Dialog/Day"}));
}

TEST_F(LayoutLintTest, InputAndTextInTheBannerBandAreReportedBelowTheBannersOnly) {
    // Spans y 640 to 700, at the top of the 720 high canvas.
    Button* top = ui::makeButton(canvas, "TopButton", "", ui::Layout::anchored({0, 1}, {20, -20}, {120, 60}));
    ui::makeButton(canvas, "LowButton", "", ui::Layout{20, 20, 120, 60});
    ui::makeText(canvas, "Title", "Settings", ui::Layout::anchored({0.5f, 1}, {0, -40}, {300, 50}), 40);
    EXPECT_EQ(findings(), (std::vector<std::string>{"text \"Settings\" at Canvas/Title lies under the banner band",
                                                    "Canvas/TopButton takes input under the banner band"}));
    top->interactable = false;
    canvas->object().findChild("Title")->setActive(false);
    EXPECT_TRUE(findings().empty());

    // An overlay drawn above the banners covers them: its close button may sit in the band.
    Canvas* overlay = ui::makeCanvas("Overlay", LayoutLintOptions{}.bannerSortingOrder);
    ui::makeButton(overlay, "CloseButton", "X", ui::Layout::anchored({1, 1}, {-20, -20}, {60, 60}));
    EXPECT_TRUE(findings().empty());
}

}  // namespace
