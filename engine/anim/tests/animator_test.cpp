/*
 * Checks the animator through frames of fixed length: parameters, triggers and state time in the
 * first test, a driver callback that fills a value in the second. The expected numbers all follow
 * from the 0.1 s frame set in the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/io/log.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class AnimatorTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setFrameSeconds(0.1);
        bootWithEmptyScene();
    }
};

TEST_F(AnimatorTest, ParametersTriggersAndStates) {
    auto* a = SceneObject::create("Hud")->addComponent<Animator>();
    a->setFloat("Barspeed", 0.2f);
    a->setInt("Lap", 3);
    a->setBool("Open", true);
    EXPECT_FLOAT_EQ(a->getFloat("Barspeed"), 0.2f);
    EXPECT_EQ(a->getInt("Lap"), 3);
    EXPECT_TRUE(a->getBool("Open"));
    EXPECT_FLOAT_EQ(a->getFloat("Missing"), 0);
    // This second read of the same name must not log again, so the count below stays at 1.
    a->getFloat("Missing");
    EXPECT_EQ(Log::count("Animator on Hud: parameter \"Missing\" does not exist"), 1);

    a->setTrigger("Crash");
    EXPECT_TRUE(a->getTrigger("Crash"));
    EXPECT_TRUE(a->consumeTrigger("Crash"));
    EXPECT_FALSE(a->consumeTrigger("Crash"));
    a->setTrigger("Crash");
    a->resetTrigger("Crash");
    EXPECT_FALSE(a->getTrigger("Crash"));

    a->play("Idle");
    step(3);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_NEAR(a->stateTime(), 0.3f, 1e-4f);
    // Entering the state it is already in still restarts its time.
    a->play("Idle");
    EXPECT_FLOAT_EQ(a->stateTime(), 0);
}

TEST_F(AnimatorTest, DriverAnimatesFromParameters) {
    float fill = 0;
    auto* a = SceneObject::create("Loading")->addComponent<Animator>([&fill](Animator& self, float dt) {
        // At speed 1 each frame adds 2.0 x 0.1 = 0.2, giving 0.4 after two. At speed 2 dt is 0.2,
        // so two more frames reach 1.2, which is capped at 1 and triggers the switch to "Done".
        fill = std::min(1.0f, fill + self.getFloat("Barspeed") * dt);
        if (fill >= 1 && !self.isInState("Done")) self.play("Done");
    });
    a->setFloat("Barspeed", 2.0f);
    step(2);
    EXPECT_NEAR(fill, 0.4f, 1e-4f);
    a->speed = 2;
    step(2);
    EXPECT_FLOAT_EQ(fill, 1);
    EXPECT_EQ(a->currentState(), "Done");
}

}  // namespace
