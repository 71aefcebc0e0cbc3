/*
 * Drives the event system with synthetic clicks and finger gestures on a small UI and checks which
 * control receives them. The fixture builds a canvas with a full-size menu, and each button made
 * through its helper appends its name to a shared click list, so a test compares that list with
 * the expected names. Gestures are sequences of down, move and up calls tied together by a pointer
 * id. Between them the tests cover draw order, blocking, hidden controls, pedals, sliders, toggles
 * and scrolling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_builders.h"
#include "ui_test_scene.h"

using namespace engine;

namespace {

class EventSystemTest : public stunt::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = ui::makeCanvas("Canvas");
        // The menu is the canvas's first child, so what a test adds straight to the canvas comes
        // later in the hierarchy and is drawn above the menu's buttons.
        menu = ui::makeObject(canvas, "Menu", ui::Layout::fill());
    }
    Button* button(const std::string& name, const std::string& caption, const ui::Layout& layout, SceneObject* parent = nullptr) {
        Button* b = ui::makeButton(parent ? parent : &menu->object(), name, caption, layout);
        // The name is captured by value because the handler outlives this call.
        b->onClick += [this, name] { clicks.push_back(name); };
        return b;
    }
    Canvas* canvas = nullptr;
    RectTransform* menu = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, TopmostGraphicWinsByCanvasOrderThenHierarchyOrder) {
    button("Under", "A", ui::Layout{100, 100, 200, 100});
    button("Over", "B", ui::Layout{150, 100, 200, 100});  // later sibling: drawn on top
    // The buttons overlap from x = 150 to 300, so x = 200 tests the draw order, while x = 120
    // touches Under alone.
    EventSystem::clickAt({200, 150});
    EventSystem::clickAt({120, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));

    // A canvas created later but with a lower sorting order is drawn below.
    Canvas* low = ui::makeCanvas("Low", -1);
    // Fills the whole canvas, so it would take every click below if creation order decided; it
    // gets only (900, 50), where nothing lies above it.
    button("LowButton", "C", ui::Layout{0, 0, 1280, 720}, &low->object());
    Canvas* high = ui::makeCanvas("High", 5);
    button("HighButton", "D", ui::Layout{1000, 600, 100, 100}, &high->object());
    clicks.clear();
    EventSystem::clickAt({200, 150});
    EventSystem::clickAt({1050, 650});
    EventSystem::clickAt({900, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "HighButton", "LowButton"}));
}

// The panel's clear colour does not let clicks through: blocking depends on raycastTarget and the
// CanvasGroup, not on what can be seen.
TEST_F(EventSystemTest, PanelAboveButtonsBlocksThemUnlessItIsNoRaycastTarget) {
    button("Play", "Play", ui::Layout{100, 100, 200, 100});
    Image* overlay = ui::makePanel(canvas, "Overlay", ui::Layout::fill(), ui::colors::kClear);
    EXPECT_EQ(EventSystem::clickAt({200, 150}), nullptr);
    // Clicking by object is blocked as well, so it does not bypass the hit test.
    EXPECT_EQ(EventSystem::clickObject(*SceneObject::find("Canvas/Menu/Play")), nullptr);
    overlay->raycastTarget = false;
    EXPECT_NE(EventSystem::clickAt({200, 150}), nullptr);
    // Made a target again, so that the next click can get through only because of the group's
    // blocksRaycasts.
    overlay->raycastTarget = true;
    overlay->object().addComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_NE(EventSystem::clickAt({200, 150}), nullptr);
    // One click for each of the two ways of letting it through; the blocked attempts added none.
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventSystemTest, HiddenDisabledOrNonInteractableButtonsDoNotReact) {
    struct Case {
        const char* what;
        // Receives the case's own holder as `menu`, not the fixture's menu, so a broken parent
        // does not carry over into the next case.
        void (*breakIt)(Button&, RectTransform& menu);
    };
    const Case cases[] = {
        {"object inactive", [](Button& b, RectTransform&) { b.object().setActive(false); }},
        {"parent inactive", [](Button&, RectTransform& m) { m.object().setActive(false); }},
        {"not interactable", [](Button& b, RectTransform&) { b.interactable = false; }},
        {"component disabled", [](Button& b, RectTransform&) { b.setEnabled(false); }},
        {"group not interactable", [](Button&, RectTransform& m) { m.object().addComponent<CanvasGroup>()->interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* holder = SceneObject::create(std::string("Holder ") + c.what, &canvas->object());
        RectTransform* m = RectTransform::add(*holder, ui::Layout::fill());
        Button* b = button("B", "Go", ui::Layout{100, 100, 200, 100}, holder);
        // Shows that the button can be hit before it is broken; otherwise a misplaced button would
        // pass every case.
        EXPECT_NE(EventSystem::selectableAt({200, 150}), nullptr);
        c.breakIt(*b, *m);
        EventSystem::clickAt({200, 150});
        EventSystem::pointerDown({200, 150});
        EXPECT_FALSE(EventSystem::isHeld(*b));
        EventSystem::pointerUp({200, 150});
        EXPECT_TRUE(clicks.empty());
        // Takes this holder out of play, because the next case puts its button at the same spot.
        holder->setActive(false);
    }
}

TEST_F(EventSystemTest, ClickByObjectAndByCaptionGoesThroughTheHitTest) {
    button("Play", "Play", ui::Layout{100, 100, 200, 100});
    Button* shop = button("Shop", "Shop", ui::Layout{400, 100, 200, 100});
    EXPECT_EQ(EventSystem::findButtonByCaption("Shop"), shop);
    EXPECT_EQ(EventSystem::findButtonByCaption("Nope"), nullptr);
    EXPECT_NE(EventSystem::clickObject(*SceneObject::find("Canvas/Menu/Play")), nullptr);
    EXPECT_NE(EventSystem::clickObject(EventSystem::findButtonByCaption("Shop")->object()), nullptr);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Shop"}));

    // A popup button over Play takes the click aimed at Play's centre.
    button("Ok", "Ok", ui::Layout{150, 120, 100, 60}, &canvas->object());
    // Ok spans x 150 to 250 and y 120 to 180, around Play's centre at (200, 150). The return value
    // is the control that took the click, not the one aimed at.
    Selectable* took = EventSystem::clickObject(*SceneObject::find("Canvas/Menu/Play"));
    ASSERT_NE(took, nullptr);
    EXPECT_EQ(took->object().name(), "Ok");
}

TEST_F(EventSystemTest, PressAndHoldAndReleaseOffTheButton) {
    Button* gas = button("Gas", "Gas", ui::Layout{1000, 50, 200, 200});
    int downs = 0, ups = 0;
    gas->onDown += [&] { ++downs; };
    gas->onUp += [&] { ++ups; };
    EventSystem::pointerDown({1100, 150}, 3);
    EXPECT_TRUE(EventSystem::isHeld(*gas));
    EXPECT_TRUE(EventSystem::isPointerOverUi(3));
    // The test steps no frames, so the tint is refreshed by hand before it is compared.
    gas->refreshTint();
    EXPECT_EQ(gas->graphic()->tint, gas->pressedColor);
    // A second finger elsewhere does not disturb the held pedal.
    EventSystem::pointerDown({100, 600}, 4);
    EventSystem::pointerUp({100, 600}, 4);
    EXPECT_TRUE(EventSystem::isHeld(*gas));
    EventSystem::pointerMove({600, 150}, 3);  // slid off: no longer held
    EXPECT_FALSE(EventSystem::isHeld(*gas));
    EventSystem::pointerUp({600, 150}, 3);
    // The release happened off the button, so it makes no click, yet the press still gets exactly
    // one onUp to match its onDown.
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    gas->refreshTint();
    EXPECT_EQ(gas->graphic()->tint, gas->normalColor);
}

// Two thumbs: one holds the gas while the other slides along the steering arrows; a finger that
// went down on an ordinary button keeps the old rule (sliding off only stops the click).
TEST_F(EventSystemTest, FingersHoldSlideThroughControlsAtOnceAndSlideFromOneToTheNext) {
    std::vector<std::string> log;
    // Logs downs and ups in one list, so the test can check their order across controls: the old
    // pedal must be let go before the next one is pressed.
    auto pedal = [&](const std::string& name, const ui::Layout& layout) {
        Button* b = button(name, name, layout);
        b->slideThrough = true;
        b->onDown += [&log, name] { log.push_back(name + " down"); };
        b->onUp += [&log, name] { log.push_back(name + " up"); };
        return b;
    };
    Button* gas = pedal("Gas", ui::Layout{1000, 50, 200, 200});
    Button* left = pedal("Left", ui::Layout{50, 50, 150, 150});
    Button* right = pedal("Right", ui::Layout{220, 50, 150, 150});
    Button* pause = button("Pause", "Pause", ui::Layout{500, 50, 150, 150});
    EventSystem::pointerDown({1100, 150}, 1);
    EventSystem::pointerDown({120, 120}, 2);
    EXPECT_TRUE(EventSystem::isHeld(*gas) && EventSystem::isHeld(*left));
    // x = 290 lies within Right, which spans 220 to 370, so a single move both releases Left and
    // presses Right.
    EventSystem::pointerMove({290, 120}, 2);
    EXPECT_TRUE(EventSystem::isHeld(*right) && !EventSystem::isHeld(*left));
    EventSystem::pointerMove({575, 120}, 2);  // onto an ordinary button: nothing is pressed
    EXPECT_FALSE(EventSystem::isHeld(*pause) || EventSystem::isHeld(*right));
    // The finger is still down after crossing Pause, so coming back over Left presses it again
    // without a new pointerDown.
    EventSystem::pointerMove({120, 120}, 2);
    EventSystem::pointerUp({120, 120}, 2);
    EXPECT_TRUE(EventSystem::isHeld(*gas));
    EXPECT_EQ(log, (std::vector<std::string>{"Gas down", "Left down", "Left up", "Right down", "Right up", "Left down",
                                             "Left up"}));
    // A finger that starts on no control at all picks up the pedal it slides onto.
    EventSystem::pointerDown({800, 500}, 3);
    EventSystem::pointerMove({1050, 100}, 3);
    // The last entry before this was "Left up", so the new one comes from finger 3, even though
    // finger 1 still holds the gas.
    EXPECT_EQ(log.back(), "Gas down");
    // Only the release over Left counts as a click: Right was left by sliding, and finger 1 never
    // lifts.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Left"}));
}

TEST_F(EventSystemTest, ASurfaceOpeningOverAHeldPedalLetsGoOfItUntilItCloses) {
    Button* gas = button("Gas", "Gas", ui::Layout{1000, 50, 200, 200});
    gas->slideThrough = true;
    int ups = 0, downs = 0;
    gas->onDown += [&] { ++downs; };
    gas->onUp += [&] { ++ups; };
    EventSystem::pointerDown({1100, 150}, 1);
    Canvas* ad = ui::makeCanvas("Ad", 100);
    ui::makePanel(ad, "Backdrop");
    // No pointer event arrives when a surface opens under a still finger, so this call is what
    // compares the held controls with what is now on top.
    EventSystem::followFingers();
    EXPECT_EQ(ups, 1) << "the finger no longer holds what it cannot touch";
    ad->object().setActive(false);
    EventSystem::followFingers();
    // The finger never lifted, so the second press comes from followFingers alone.
    EXPECT_EQ(downs, 2);
    EXPECT_TRUE(EventSystem::isHeld(*gas));
}

TEST_F(EventSystemTest, SliderFollowsPressAndDragAndNotifiesOnChange) {
    Slider* s = ui::makeSlider(menu, "Volume", ui::Layout{200, 300, 400, 40}, 0, 10, 5);
    std::vector<float> seen;
    s->onValueChanged += [&](float v) { seen.push_back(v); };
    // The slider spans x 200 to 600, so 300 is 0.25 of the way, or 2.5 of 10.
    EventSystem::pointerDown({300, 320});  // a quarter in
    EXPECT_NEAR(s->value(), 2.5f, 1e-4f);
    // Far outside the slider's rect, yet the drag still goes to the slider that was pressed.
    EventSystem::pointerMove({1000, 900});  // beyond the end: clamped
    EXPECT_FLOAT_EQ(s->value(), 10);
    EventSystem::pointerMove({1100, 320});  // still the maximum: no second notification
    EventSystem::pointerUp({1100, 320});
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 10}));
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 1);
    s->setValueWithoutNotify(-3);
    EXPECT_FLOAT_EQ(s->value(), 0);
    EXPECT_FLOAT_EQ(s->handleRect->anchorMin.x, 0);
    // Setting the value without notifying moved the handle but left the list at two entries.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EventSystemTest, ToggleFlipsOnClickAndScrollTakesOverADragFromItsButtons) {
    Toggle* t = ui::makeToggle(menu, "Sound", "Sound", ui::Layout{100, 600, 300, 50}, true);
    EventSystem::clickObject(t->object());
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(t->checkmark->enabled());

    ScrollRect* list = ui::makeScrollView(menu, "List", ui::Layout{600, 100, 400, 300}, 900);
    button("Item", "Item", ui::Layout::stretch({0, 1}, {1, 1}, {0, -100}, {0, 0}), &list->content->object());
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1);
    // The press lands on Item, which fills the top 100 units of the content; the drag then passes
    // to the list, so Item gets no click.
    EventSystem::pointerDown({800, 350});
    EventSystem::pointerMove({800, 500});  // drag up by 150
    EventSystem::pointerUp({800, 500});
    EXPECT_TRUE(clicks.empty());
    // Content of 900 in a viewport of 300 can move 600, so dragging up by 150 gives 1 - 0.25 =
    // 0.75.
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1 - 150.0f / 600.0f, 1e-4f);
    // The item scrolled out of the viewport is clipped away from hits too.
    list->setVerticalNormalizedPosition(0);
    EXPECT_EQ(EventSystem::clickObject(*SceneObject::find("Canvas/Menu/List/Content/Item")), nullptr);
}

}  // namespace
