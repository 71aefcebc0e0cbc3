/*
 * Checks where MotionSmoother draws objects compared with where their transforms stand. The
 * fixture hooks the smoother into the engine, so each step() runs its beginFrame() and, with the
 * physics steps, its capture(). The tests then read the X translation, element 12 of drawMatrix().
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/window/motion_smoother.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Moves its object one unit along X per physics step, like a body driven by the simulation.
class StepMover : public Component {
protected:
    void fixedUpdate() override { transform().translate({1, 0, 0}, true); }
};

class Teleporter : public Component {
protected:
    // Moves in update(), outside the physics step, by ten units a frame: frame 3 lands at x = 30,
    // so any blending would show.
    void update() override { transform().setPosition({static_cast<float>(Time::frameCount()) * 10, 0, 0}); }
};

class MotionSmootherTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        // Both hooks hold this fixture's address, so they must not run after it is gone.
        Engine::hooks().beginFrame.push_back([this] { smoother_.beginFrame(); });
        Engine::hooks().physicsStep.push_back([this](float) { smoother_.capture(); });
    }
    MeshRenderer* make(const char* name) {
        SceneObject* o = SceneObject::create(name);
        return o->addComponent<MeshRenderer>(Mesh::box(), Material::create({1, 1, 1, 1}));
    }
    MotionSmoother smoother_;
};

TEST_F(MotionSmootherTest, StepDrivenBodiesAreDrawnBetweenTheirLastTwoSteps) {
    MeshRenderer* body = make("Body");
    body->object().addComponent<StepMover>();
    setFrameSeconds(1.0 / 60.0);
    for (int frame = 0; frame < 30; ++frame) {
        step();
        const float x = body->transform().position().x;
        const float drawn = smoother_.drawMatrix(*body).m[12];
        // The time since the last physics step as a share of one step: time 0.05, fixed time 0.04
        // and a step of 0.02 give 0.5.
        const double expectedFraction = (Time::time() - Time::fixedTime()) / Time::fixedDeltaTime();
        EXPECT_NEAR(smoother_.fraction(), expectedFraction, 1e-4) << "frame " << frame;
        // Before the second step there is no pair to blend. After it the previous position is x -
        // 1, so x = 5 with a fraction of 0.25 must be drawn at 4.25.
        if (Time::fixedStepCount() >= 2) {
            EXPECT_NEAR(drawn, x - 1 + smoother_.fraction(), 1e-4) << "frame " << frame;
        }
    }
}

TEST_F(MotionSmootherTest, ObjectsMovedOutsideTheStepAreDrawnWhereTheyAre) {
    MeshRenderer* still = make("Still");
    still->transform().setPosition({3, 4, 5});
    MeshRenderer* jumper = make("Jumper");
    jumper->object().addComponent<Teleporter>();
    for (int frame = 0; frame < 10; ++frame) {
        step();
        EXPECT_FLOAT_EQ(smoother_.drawMatrix(*still).m[12], 3);
        EXPECT_FLOAT_EQ(smoother_.drawMatrix(*jumper).m[12], jumper->transform().position().x);
    }
}

}  // namespace
}  // namespace engine
