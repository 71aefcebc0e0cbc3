// The buttons' timed lock: locked buttons look disabled and count down, and a click made during
// the lock is made once when it ends, unless the button went away meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_builders.h"
#include "ui_test_scene.h"

using namespace engine;

namespace {

class ButtonLockTest : public stunt::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = ui::makeCanvas("Canvas");
        home = ui::makeButton(canvas, "Home", "HOME", ui::Layout{100, 100, 200, 80});
        home->onClick += [this] { ++clicks; };
        step(1);
    }
    std::string countdown() const {
        const SceneObject* o = home->object().findChild(Button::kCountdownName);
        const Text* t = o && o->activeInHierarchy() ? o->getComponentInChildren<Text>() : nullptr;
        return t ? t->text : "";
    }
    Canvas* canvas = nullptr;
    Button* home = nullptr;
    int clicks = 0;
};

TEST_F(ButtonLockTest, LockedButtonLooksLockedCountsDownAndKeepsItsCaption) {
    home->lockFor(3);
    step(1);
    EXPECT_TRUE(home->locked());
    EXPECT_TRUE(home->isInteractable()) << "it still takes the tap";
    EXPECT_EQ(home->graphic()->tint, home->disabledColor);
    EXPECT_EQ(countdown(), "3 s");
    const Text* caption = home->captionText();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "HOME");
    EXPECT_EQ(EventSystem::findButtonByCaption("HOME"), home);
    stepSeconds(1.5);
    EXPECT_EQ(countdown(), "2 s");
    stepSeconds(1.6);
    EXPECT_FALSE(home->locked());
    EXPECT_EQ(countdown(), "");
    EXPECT_EQ(home->graphic()->tint, home->normalColor);
    EXPECT_EQ(clicks, 0) << "no click was made";
}

TEST_F(ButtonLockTest, AClickDuringTheLockIsMadeOnceWhenItEnds) {
    struct Case {
        const char* what;
        std::function<void(Button&)> during;  // after the click, before the lock's end
        int clicksAfter;
    };
    const Case cases[] = {
        {"the lock runs out", [](Button&) {}, 1},
        {"unlocked early", [](Button& b) { b.unlock(); }, 1},
        {"clicked twice", [](Button& b) { EventSystem::clickObject(b.object()); }, 1},
        {"hidden and shown again", [](Button& b) { b.object().setActive(false); b.object().setActive(true); }, 0},
        {"switched off by its screen", [](Button& b) { b.interactable = false; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        home->interactable = true;
        home->lockFor(2);
        step(1);
        ASSERT_EQ(EventSystem::clickObject(home->object()), home) << "the tap is taken";
        step(1);
        EXPECT_TRUE(home->clickHeld());
        EXPECT_EQ(clicks, 0);
        c.during(*home);
        stepSeconds(2.1);
        EXPECT_EQ(clicks, c.clicksAfter);
        EXPECT_FALSE(home->clickHeld());
    }
    // A press during the lock is held back too: a pedal under a lock does not drive.
    int downs = 0, ups = 0;
    home->onDown += [&downs] { ++downs; };
    home->onUp += [&ups] { ++ups; };
    home->interactable = true;
    home->lockFor(1);
    const Vec2 centre = canvas->canvasToScreen(home->rectTransform()->canvasCenter());
    EventSystem::pointerDownScreen(centre, 0);
    EventSystem::pointerUpScreen(centre, 0);
    EXPECT_EQ(downs + ups, 0);
    home->unlock();
    EventSystem::pointerDownScreen(centre, 0);
    EventSystem::pointerUpScreen(centre, 0);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    step(1);

    // Unlocked: a click is made at once.
    home->interactable = true;
    clicks = 0;
    EventSystem::clickObject(home->object());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonLockTest, TheFirstDeadlineEndsTheLock) {
    home->lockFor(5);
    home->lockFor(1);  // shortened
    home->lockFor(4);  // a later end does not lengthen it
    stepSeconds(1.1);
    EXPECT_FALSE(home->locked());
    home->lockFor(2);  // a new lock after the last one ended
    EXPECT_NEAR(home->lockSecondsLeft(), 2, 1e-9);
}

}  // namespace
