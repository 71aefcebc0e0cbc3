#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "gameplay/decoration/spinner.h"
#include "gameplay/decoration/swinger.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Quat;
using engine::Vec3;

class DecorativeMotionTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        setFrameSeconds(0.05);
        object = engine::SceneObject::create("Sign");
        object->transform().setLocalEulerAngles(tilt);
    }
    // Rotation after `seconds`, relative to the starting tilt (so about the object's own axes).
    Quat turnAfter(double seconds) {
        stepSeconds(seconds);
        // If the object now stands at tilt * r, the conjugate cancels the tilt and leaves r, the
        // turn in the object's own frame.
        return Quat::euler(tilt).conjugate() * object->transform().localRotation();
    }
    const Vec3 tilt{30, 0, 0};
    engine::SceneObject* object = nullptr;
};

TEST_F(DecorativeMotionTest, RotatorTurnsAboutItsOwnAxesAndOppositeSwitchesCancel) {
    struct Case {
        const char* name;
        bool forwardY, reverseY, forwardZ, reverseZ;
        Quat perSecond;
    } cases[] = {{"ForwardY", true, false, false, false, Quat::euler(0, 90, 0)},
                 {"ReverseZ", false, false, false, true, Quat::euler(0, 0, -90)},
                 {"ForwardY+ReverseY", true, true, false, false, Quat::identity()},
                 {"all four", true, true, true, true, Quat::identity()}};
    // The cases share one object, so each removes its rotator before the next adds another; two at
    // once would add up their turns.
    for (const Case& c : cases) {
        object->transform().setLocalEulerAngles(tilt);
        auto* rotator = object->addComponent<Rotator>();
        rotator->speed = 90;
        rotator->ForwardY = c.forwardY;
        rotator->ReverseY = c.reverseY;
        rotator->ForwardZ = c.forwardZ;
        rotator->ReverseZ = c.reverseZ;
        step();  // starts it
        object->transform().setLocalEulerAngles(tilt);
        EXPECT_LT(Quat::angle(turnAfter(1), c.perSecond), 0.1f) << c.name;
        engine::SceneObject::destroy(rotator);
        step();
    }
}

TEST_F(DecorativeMotionTest, ObjectRotationSpinsInItsLocalFrame) {
    auto* spinner = object->addComponent<ObjectRotation>();
    spinner->speed = 45;
    spinner->y = true;
    step();
    object->transform().setLocalEulerAngles(tilt);
    // 45 per second for 2 seconds makes the 90 degrees about y.
    EXPECT_LT(Quat::angle(turnAfter(2), Quat::euler(0, 90, 0)), 0.1f);
}

// Both swingers reach `value` after delay + time and are back at their start one sweep later.
TEST_F(DecorativeMotionTest, SwingersPingPongBetweenStartAndValue) {
    engine::SceneObject* parent = engine::SceneObject::create("Stand");
    parent->transform().setPosition({0, 5, 0});
    // With the parent at height 5, local and world heights differ: the bob must reach local y 3,
    // which is 8 in the world.
    object->setParent(parent, false);
    object->transform().setLocalEulerAngles({});
    object->transform().setLocalPosition({0, 1, 0});

    auto* bob = object->addComponent<VerticalRotation>();
    bob->axis = "y";
    bob->value = 3;
    bob->time = 2;
    bob->delay = 0.5f;
    auto* swing = object->addComponent<HorizontalRotation>();
    swing->axis = "z";
    swing->value = 40;
    swing->time = 2;
    swing->delay = 0.5f;
    swing->easeType = platform::EaseType::EaseInOutSine;

    step();  // both start their tween here
    const engine::Transform& t = object->transform();
    for (int sweep = 0; sweep < 2; ++sweep) {
        // Only the first sweep includes the 0.5 s delay: the far ends fall at 2.5 and 6.5 s, the
        // returns at 4.5 and 8.5 s.
        stepSeconds(sweep == 0 ? 2.5 : 2);
        EXPECT_NEAR(t.localPosition().y, 3, 1e-3f) << "out, sweep " << sweep;
        EXPECT_NEAR(t.localEulerAngles().z, 40, 1e-2f) << "out, sweep " << sweep;
        stepSeconds(2);
        EXPECT_NEAR(t.localPosition().y, 1, 1e-3f) << "back, sweep " << sweep;
        // Comparing rotations rather than the Euler z makes it irrelevant whether the angle reads
        // as 0 or 360.
        EXPECT_LT(Quat::angle(t.localRotation(), Quat::identity()), 0.01f) << "back, sweep " << sweep;
    }
}

}  // namespace
