/*
 * Checks the curves, the parameter table and running tweens through the public calls, stepping a
 * booted engine in fixed 0.05 s frames. Most tween cases start a tween, step to a chosen moment
 * and compare the object's transform with a value worked out by hand. Loops over several cases
 * reuse one object, so they reset its transform and let each tween end or stop it before the next
 * case.
 */
#include "platform/paramtween/param_tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "platform/paramtween/ease_type.h"
#include "tests/support/engine_fixture.h"

namespace platform {
namespace {

using engine::Vec3;

// Compares each axis within 0.001, since positions and angles are built from accumulated float
// steps; the label tells which case failed.
void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

class ParamTweenTest : public stunt::test::EngineTest {
protected:
    // The engine is booted before any test body runs, because starting a tween without it only
    // logs an error and returns false.
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        setFrameSeconds(0.05);
        object = engine::SceneObject::create("Prop");
    }
    engine::SceneObject* object = nullptr;
};

TEST(EaseTypeTest, NamesRoundTripAndCurvesSpanZeroToOne) {
    const EaseType all[] = {EaseType::Linear,        EaseType::Spring,       EaseType::EaseInQuad,
                            EaseType::EaseOutQuad,   EaseType::EaseInOutQuad, EaseType::EaseInCubic,
                            EaseType::EaseOutCubic,  EaseType::EaseInOutCubic, EaseType::EaseInSine,
                            EaseType::EaseOutSine,   EaseType::EaseInOutSine};
    for (EaseType e : all) {
        const std::string name(easeName(e));
        // Going through both lookups catches a curve that is missing from the name table: it would
        // be named "linear" and parse back as Linear.
        EXPECT_EQ(parseEase(name), e) << name;
        EXPECT_FLOAT_EQ(evaluateEase(e, 0), 0) << name;
        EXPECT_FLOAT_EQ(evaluateEase(e, 1), 1) << name;
        // An input of 3 must be clamped to 1, not extrapolated.
        EXPECT_FLOAT_EQ(evaluateEase(e, 3), 1) << "clamped " << name;
    }
    EXPECT_EQ(parseEase("EASEINOUTSINE"), EaseType::EaseInOutSine);
    EXPECT_EQ(parseEase("bounce"), std::nullopt);
}

// The in-out curves are sampled on both sides of 0.5 where their formula switches. EaseOutSine at
// 1/3 is sin(pi / 6) = 0.5.
TEST(EaseTypeTest, MidpointsAndSpringOvershoot) {
    struct Case {
        EaseType ease;
        float t, expected;
    } cases[] = {{EaseType::Linear, 0.25f, 0.25f},       {EaseType::EaseInQuad, 0.5f, 0.25f},
                 {EaseType::EaseOutQuad, 0.5f, 0.75f},   {EaseType::EaseInOutQuad, 0.25f, 0.125f},
                 {EaseType::EaseInOutQuad, 0.75f, 0.875f}, {EaseType::EaseInCubic, 0.5f, 0.125f},
                 {EaseType::EaseOutCubic, 0.5f, 0.875f}, {EaseType::EaseInOutCubic, 0.25f, 0.0625f},
                 {EaseType::EaseInOutSine, 0.5f, 0.5f},  {EaseType::EaseOutSine, 1.0f / 3, 0.5f}};
    for (const Case& c : cases) EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f) << easeName(c.ease);
    float peak = 0;
    // Samples 101 points, which is enough to find the overshoot; the bound of 1.05 sits below the
    // real peak to leave room for the sampling.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, evaluateEase(EaseType::Spring, static_cast<float>(i) / 100));
    EXPECT_GT(peak, 1.05f);
}

TEST(HashTest, ConvertsNumbersStringsAndBools) {
    // Mixes the argument types callers use: an int and a double must both be stored as float, and
    // a string literal must stay text instead of turning into a bool.
    const TweenParams p = ParamTween::Hash("x", 2, "time", 1.5, "isLocal", true, "looptype", "pingPong",
                                           std::string("easetype"), std::string("spring"));
    EXPECT_EQ(readFloat(p, "x"), 2.0f);
    EXPECT_EQ(readFloat(p, "time"), 1.5f);
    EXPECT_EQ(readBool(p, "isLocal"), true);
    EXPECT_EQ(readString(p, "looptype"), "pingPong");
    EXPECT_EQ(readString(p, "easetype"), "spring");
    EXPECT_EQ(readFloat(p, "y"), std::nullopt);
}

// End values at delay + time, for moves and rotations in the parent's frame and in the world.
TEST_F(ParamTweenTest, ReachesTargetAfterDelayPlusTimeOnNamedAxesOnly) {
    // The parent is shifted and turned so that local and world values differ; a tween using the
    // wrong frame would miss its expected end.
    engine::SceneObject* parent = engine::SceneObject::create("Parent");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 30, 0});
    object->setParent(parent, false);
    const Vec3 start{0, 1, 0};
    // World moves don't name y, so the expected end must keep the height the object had in the
    // world.
    const Vec3 worldStart = parent->transform().transformPoint(start);
    // World results are converted to the parent's frame so one comparison serves all cases. For
    // example, a world angle of 90 under a parent turned by 30 is a local angle of 60.
    struct Case {
        bool rotate, isLocal;
        Vec3 endLocal;  // local position of a move, local Euler angles of a rotation
    } cases[] = {{false, true, {5, 1, -3}},
                 {false, false, parent->transform().inverseTransformPoint({5, worldStart.y, -3})},
                 {true, true, {0, 90, 0}},
                 {true, false, {0, 60, 0}}};
    for (const Case& c : cases) {
        const std::string what = std::string(c.rotate ? "rotate" : "move") + (c.isLocal ? " local" : " world");
        // Both position and angles are reset, as the previous case changed one of them.
        object->transform().setLocalPosition(start);
        object->transform().setLocalEulerAngles({});
        if (c.rotate)
            ParamTween::RotateTo(*object, ParamTween::Hash("y", 90, "isLocal", c.isLocal, "delay", 0.5f, "time", 1));
        else
            ParamTween::MoveTo(*object, ParamTween::Hash("x", 5, "z", -3, "isLocal", c.isLocal, "delay", 0.5f, "time", 1));
        // This lands on the end of the delay, where the sweep is at phase 0 and the object must
        // still be at its start.
        stepSeconds(0.5);
        expectNear(object->transform().localPosition(), start, what + " still during the delay");
        expectNear(object->transform().localEulerAngles(), {}, what + " still during the delay");
        stepSeconds(1);
        const engine::Transform& t = object->transform();
        expectNear(c.rotate ? t.localEulerAngles() : t.localPosition(), c.endLocal, what);
        // The record is removed in the same update that writes the end value, so the count is
        // already 0.
        EXPECT_EQ(ParamTween::Count(*object), 0) << what << " ends";
    }
}

// Rotations interpolate the Euler angle itself: a rotate-to 360 passes through 180.
TEST_F(ParamTweenTest, RotateToFullTurnTurnsAllTheWayRound) {
    ParamTween::RotateTo(*object, ParamTween::Hash("y", 360, "time", 2, "isLocal", true));
    stepSeconds(1);
    // Halfway through the 2 s sweep the angle is 180. Interpolating orientations instead would
    // show no movement, since 0 and 360 are the same orientation.
    EXPECT_NEAR(object->transform().localEulerAngles().y, 180, 1e-2f);
    stepSeconds(1);
    // Compares orientations, because a full turn may read back as 0 or as 360.
    EXPECT_LT(engine::Quat::angle(object->transform().localRotation(), engine::Quat::identity()), 0.1f);
}

// Ping-pong comes back to the start after another sweep; loop restarts from the start.
TEST_F(ParamTweenTest, LoopTypesRepeatEndlessly) {
    // At 2.5 s exactly one sweep has passed: pingPong turns round at 10, while loop has already
    // restarted at 0. At 3.5 s both are half way through the second sweep, and at 4.5 s both begin
    // the third from 0.
    struct Case {
        const char* loop;
        float at2_5, at3_5, at4_5;  // x at these times of a 0 -> 10 sweep of 2 s after a 0.5 s delay
    } cases[] = {{"pingPong", 10, 5, 0}, {"loop", 0, 5, 0}, {"none", 10, 10, 10}};
    for (const Case& c : cases) {
        object->transform().setLocalPosition({});
        ParamTween::MoveTo(*object, ParamTween::Hash("x", 10, "time", 2, "delay", 0.5f, "looptype", c.loop));
        stepSeconds(2.5);
        EXPECT_NEAR(object->transform().localPosition().x, c.at2_5, 1e-3f) << c.loop;
        stepSeconds(1);
        EXPECT_NEAR(object->transform().localPosition().x, c.at3_5, 1e-3f) << c.loop;
        stepSeconds(1);
        EXPECT_NEAR(object->transform().localPosition().x, c.at4_5, 1e-3f) << c.loop;
        EXPECT_EQ(ParamTween::Count(*object), std::string(c.loop) == "none" ? 0 : 1) << c.loop;
        // The endless tweens would otherwise keep writing x during the next case.
        ParamTween::Stop(*object);
    }
}

// The 3 s stepped at time scale 0 must not count: y stays at 2, half of 4, and the remaining 0.5 s
// of game time completes the move.
TEST_F(ParamTweenTest, StandsStillWhileTheGameIsPaused) {
    ParamTween::MoveTo(*object, ParamTween::Hash("y", 4, "time", 1));
    stepSeconds(0.5);
    engine::Time::setTimeScale(0);
    stepSeconds(3);
    EXPECT_NEAR(object->transform().localPosition().y, 2, 1e-3f);
    engine::Time::setTimeScale(1);
    stepSeconds(0.5);
    EXPECT_NEAR(object->transform().localPosition().y, 4, 1e-3f);
}

// Half-way values over a distance of 10 tell the curves apart: easeInQuad gives 0.25 * 10 = 2.5,
// easeOutQuad 0.75 * 10 = 7.5, and the linear fallback 5.
TEST_F(ParamTweenTest, EaseTypeShapesTheSweepAndUnknownNamesRunLinearWithAWarning) {
    struct Case {
        const char* ease;
        float half;
        bool warns;
    } cases[] = {{"easeInQuad", 2.5f, false}, {"easeOutQuad", 7.5f, false}, {"wobble", 5, true}};
    for (const Case& c : cases) {
        // Clearing the log limits the warning check to this case's own start call.
        engine::Log::clearCaptured();
        object->transform().setLocalPosition({});
        ParamTween::MoveTo(*object, ParamTween::Hash("x", 10, "time", 1, "easetype", c.ease));
        stepSeconds(0.5);
        EXPECT_NEAR(object->transform().localPosition().x, c.half, 1e-3f) << c.ease;
        EXPECT_EQ(engine::Log::contains("ParamTween: unknown easetype \"wobble\"; using linear"), c.warns) << c.ease;
        // Only half the sweep has run, so the tween must be removed before x is reset for the next
        // case.
        ParamTween::Stop(*object);
    }
}

TEST_F(ParamTweenTest, StopLeavesTheObjectWhereItIs) {
    ParamTween::MoveTo(*object, ParamTween::Hash("x", 10, "time", 1, "looptype", "loop"));
    stepSeconds(0.5);
    // A looping tween doesn't end by itself, so the count can only fall to 0 through Stop.
    EXPECT_EQ(ParamTween::Count(*object), 1);
    EXPECT_EQ(ParamTween::Stop(*object), 1);
    stepSeconds(1);
    EXPECT_NEAR(object->transform().localPosition().x, 5, 1e-3f);
    EXPECT_EQ(ParamTween::Count(*object), 0);
}

// Destroys one target in mid-sweep and checks that the other tween, held in the same list, still
// reaches its end.
TEST_F(ParamTweenTest, DestroyedTargetEndsSilently) {
    engine::SceneObject* other = engine::SceneObject::create("Other");
    ParamTween::MoveTo(*object, ParamTween::Hash("x", 10, "time", 1, "looptype", "pingPong"));
    ParamTween::MoveTo(*other, ParamTween::Hash("x", 10, "time", 1));
    stepSeconds(0.25);
    // Drops earlier lines so that the final check sees only what was logged from the destruction
    // onwards.
    engine::Log::clearCaptured();
    engine::SceneObject::destroy(object);
    stepSeconds(1);
    EXPECT_NEAR(other->transform().localPosition().x, 10, 1e-3f);
    for (const auto& line : engine::Log::captured()) EXPECT_EQ(line.message.find("ParamTween"), std::string::npos);
}

}  // namespace
}  // namespace platform
