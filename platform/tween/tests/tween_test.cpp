/*
 * Checks the ease curves as plain functions, then runs real tweens on a booted engine and inspects
 * the widget after a counted number of frames. The fixture fixes a frame at 0.05 s, so step(10)
 * stands for half a second and step(20) for a full one, and the expected values follow from that.
 * A test starts a tween through Tween, steps the engine so that the hidden runner advances it,
 * then reads the position, the scale, the callback flag or the state of the id.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/ui/rect_transform.h"
#include "platform/tween/ease.h"
#include "tests/support/engine_fixture.h"

namespace platform {
namespace {

using engine::Vec2;
using engine::Vec3;

class TweenTest : public stunt::test::EngineTest {
protected:
    // Boots before creating anything: the runner refuses to be made while the engine is not
    // booted, and the tweens would then get id 0.
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        setFrameSeconds(0.05);
        object = engine::SceneObject::create("Widget");
        rect = engine::RectTransform::add(*object);
    }
    // Plain pointers: a test that destroys the object must not use either of them afterwards.
    engine::SceneObject* object = nullptr;
    engine::RectTransform* rect = nullptr;
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Linear, Ease::Spring, Ease::InOutSine, Ease::OutQuad, Ease::InOutQuad}) {
        EXPECT_FLOAT_EQ(evaluateEase(e, 0), 0) << static_cast<int>(e);
        EXPECT_FLOAT_EQ(evaluateEase(e, 1), 1) << static_cast<int>(e);
        EXPECT_FLOAT_EQ(evaluateEase(e, 2), 1) << "clamped " << static_cast<int>(e);
    }
    // By the formulas: (1 − cos(π/2)) / 2 = 0.5, then 2 · 0.25² = 0.125, then 1 − 0.5² = 0.75.
    EXPECT_FLOAT_EQ(evaluateEase(Ease::InOutSine, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::OutQuad, 0.5f), 0.75f);
}

TEST(EaseTest, SpringOvershootsThenSettles) {
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, evaluateEase(Ease::Spring, static_cast<float>(i) / 100));
    EXPECT_GT(peak, 1.05f);
    // At 0.99 the sine part has almost vanished, which leaves about 0.99 · 1.012 = 1.002.
    EXPECT_NEAR(evaluateEase(Ease::Spring, 0.99f), 1.0f, 0.02f);
}

// Half-way and end values in scaled and unscaled time, with the time scale at 1 and at 0.
TEST_F(TweenTest, MovesAnchoredPositionInItsOwnTime) {
    // The third row is the frozen one: a scaled tween at time scale 0 stays at 0, while the
    // unscaled tween in the fourth row moves as usual.
    struct Case {
        bool unscaled;
        float timeScale;
        float halfX, endX;
    } cases[] = {{false, 1, 50, 100}, {true, 1, 50, 100}, {false, 0, 0, 0}, {true, 0, 50, 100}};
    for (const Case& c : cases) {
        rect->anchoredPosition = {0, 0};
        engine::Time::setTimeScale(c.timeScale);
        bool done = false;
        int id = Tween::moveAnchored(*rect, Vec2{100, -40}, 1.0f).ignoreTimeScale(c.unscaled).onComplete([&] { done = true; });
        step(10);
        EXPECT_NEAR(rect->anchoredPosition.x, c.halfX, 0.01f) << c.unscaled << " " << c.timeScale;
        step(10);
        EXPECT_NEAR(rect->anchoredPosition.x, c.endX, 0.01f) << c.unscaled << " " << c.timeScale;
        // endX doubles as the sign of whether the tween could run: 0 means it stood still, so it
        // must be unfinished and still listed.
        EXPECT_EQ(done, c.endX != 0);
        EXPECT_EQ(Tween::isTweening(id), c.endX == 0);
        // The frozen row leaves its tween pending. Without this it would keep writing the position
        // during the next row, and its callback would refer to a `done` that no longer exists.
        Tween::cancelAll();
    }
}

TEST_F(TweenTest, SpringSlideOvershootsAndSettlesOnTarget) {
    Tween::moveAnchored(*rect, Vec3{0, 1000, 0}, 1.0f).ease(Ease::Spring).ignoreTimeScale();
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
        step();
        peak = std::max(peak, rect->anchoredPosition.y);
    }
    EXPECT_GT(peak, 1000.0f);
    // Exact equality holds although the curve is computed in floats, because the last step writes
    // the target itself and not an eased value.
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 1000.0f);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, PingPongAlternatesAndEndsOnStartValue) {
    object->transform().setLocalScale(Vec3::one());
    int completions = 0;
    // Two round trips are four legs of 0.5 s, so each step(10) below lands on a turning point. The
    // callback is due once after the fourth leg, not once per leg.
    int id = Tween::scale(*object, Vec3{2, 2, 2}, 0.5f).loopPingPong(2).onComplete([&] { ++completions; });
    const float expected[] = {2, 1, 2, 1};  // after each leg of 0.5 s
    for (float x : expected) {
        step(10);
        EXPECT_NEAR(object->transform().localScale().x, x, 1e-3f);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::isTweening(id));
}

// A stepped tween holds its value between steps, so a frame between two steps changes nothing.
TEST_F(TweenTest, SteppedTweenMovesOnlyAtItsSteps) {
    object->transform().setLocalScale(Vec3::one());
    Tween::scale(*object, Vec3{2, 2, 2}, 1.0f).stepsPerSecond(4);
    int changes = 0;
    // Equals the start scale, so the frames before the first step, which write 1 again, do not
    // count as changes.
    float last = 1;
    for (int frame = 0; frame < 20; ++frame) {  // 1 s of 0.05 s frames
        step(1);
        const float now = object->transform().localScale().x;
        changes += now != last;
        last = now;
    }
    // At four steps a second the value changes at 0.25, 0.5, 0.75 and 1 s, giving 1.25, 1.5, 1.75
    // and 2.
    EXPECT_EQ(changes, 4);
    EXPECT_NEAR(last, 2, 1e-3f);
}

TEST_F(TweenTest, EndlessPingPongRunsUntilCancelled) {
    int id = Tween::scale(*object, Vec3{0.5f, 0.5f, 0.5f}, 0.2f).loopPingPong(-1).ignoreTimeScale();
    // 200 frames are 10 s, or 25 round trips of 0.4 s.
    step(200);
    EXPECT_TRUE(Tween::isTweening(id));
    EXPECT_TRUE(Tween::isTweening(*object));
    EXPECT_TRUE(Tween::cancel(id));
    // The first cancel removed the record, so the same id is now unknown.
    EXPECT_FALSE(Tween::cancel(id));
    EXPECT_FALSE(Tween::isTweening(*object));
}

TEST_F(TweenTest, CancelFreezesValueWithoutCallback) {
    bool done = false;
    int id = Tween::moveAnchored(*rect, Vec2{100, 0}, 1.0f).onComplete([&] { done = true; });
    step(5);
    const float frozen = rect->anchoredPosition.x;
    EXPECT_TRUE(Tween::cancel(id));
    // 1.5 s more, well past the tween's 1 s, so a tween that had survived the cancel would have
    // finished and shown itself.
    step(30);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, frozen);
    EXPECT_FALSE(done);
}

TEST_F(TweenTest, CancelAllByObjectStopsItsTweensAndOwnedCalls) {
    engine::SceneObject* other = engine::SceneObject::create("Other");
    Tween::scale(*object, Vec3{2, 2, 2}, 1);
    Tween::moveAnchored(*rect, Vec2{5, 5}, 1);
    bool called = false;
    Tween::delayedCall(*object, 0.1f, [&] { called = true; });
    int otherId = Tween::scale(*other, Vec3{2, 2, 2}, 1);
    // Three are the scale, the slide and the delayed call the object owns; the other object's
    // tween is not counted.
    EXPECT_EQ(Tween::cancelAll(*object), 3);
    step(30);
    EXPECT_FALSE(called);
    EXPECT_FALSE(Tween::isTweening(otherId));  // completed normally
    EXPECT_FLOAT_EQ(other->transform().localScale().x, 2);
}

TEST_F(TweenTest, ZeroSecondTweenJumpsOnNextFrame) {
    rect->anchoredPosition = {0, 0};
    bool done = false;
    Tween::moveAnchored(*rect, Vec2{2000, 0}, 0).onComplete([&] { done = true; });
    // Starting a tween writes nothing, even at 0 s; the jump belongs to the first step.
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 0);
    step();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 2000);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, DelayReadsStartValueWhenTheTweenStarts) {
    Tween::moveAnchored(*rect, Vec2{100, 0}, 1.0f).delay(0.5f);
    step(5);
    rect->anchoredPosition = {50, 0};  // moved by someone else during the delay
    // These frames bring the elapsed time to 0.5 s, where the delay ends and 50 is read as the
    // start. Half of the remaining way to 100 is then 75.
    step(5);
    EXPECT_NEAR(rect->anchoredPosition.x, 50, 0.01f);
    step(10);
    EXPECT_NEAR(rect->anchoredPosition.x, 75, 0.01f);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    bool done = false;
    Tween::moveAnchored(*rect, Vec2{100, 0}, 1.0f).onComplete([&] { done = true; });
    engine::SceneObject::destroy(object);
    step(30);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, DelayedCallRunsInUnscaledTimeUnlessAskedOtherwise) {
    engine::Time::setTimeScale(0);
    int unscaled = 0, scaled = 0;
    int id = Tween::delayedCall(0.5f, [&] { ++unscaled; });
    Tween::delayedCall(0.5f, [&] { ++scaled; }).ignoreTimeScale(false);
    // Nine frames are 0.45 s and eleven are 0.55 s, so the checks lie clearly on either side of
    // the 0.5 s wait.
    step(9);
    EXPECT_EQ(unscaled, 0);
    EXPECT_TRUE(Tween::isTweening(id));
    step(2);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    EXPECT_FALSE(Tween::isTweening(id));
}

TEST_F(TweenTest, DelayedCallOfDestroyedOwnerIsDropped) {
    bool called = false;
    Tween::delayedCall(*object, 0.2f, [&] { called = true; });
    engine::SceneObject::destroy(object);
    step(10);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, BadInputIsLoggedNotFatal) {
    engine::SceneObject* plain = engine::SceneObject::create("Plain");
    plain->transform();
    TweenBuilder none = Tween::moveAnchored(*plain, Vec3{1, 1, 0}, 1);
    EXPECT_FALSE(none.valid());
    none.ease(Ease::Spring).delay(1).onComplete([] {});  // ignored
    EXPECT_TRUE(engine::Log::contains("Tween: \"Plain\" has no RectTransform to move"));
    // A negative length behaves like 0 s: the target is reached on the first step.
    Tween::moveAnchored(*rect, Vec2{9, 9}, -3.0f);
    step();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 9);
    EXPECT_FALSE(Tween::cancel(0));
}

TEST_F(TweenTest, CallbacksMayStartNewTweens) {
    // Chained slides as a menu writes them: the second starts from where the first ended.
    Tween::moveAnchored(*rect, Vec2{100, 0}, 0.5f).onComplete([this] { Tween::moveAnchored(*rect, Vec2{0, 0}, 0.5f); });
    // The tenth frame finishes the first slide and starts the second inside the callback. The new
    // tween skips the frame it was made in, so x is still 100 here and the second slide gets its
    // full ten frames below.
    step(10);
    EXPECT_NEAR(rect->anchoredPosition.x, 100, 0.01f);
    step(10);
    EXPECT_NEAR(rect->anchoredPosition.x, 0, 0.01f);
}

}  // namespace
}  // namespace platform
