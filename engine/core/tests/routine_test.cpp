/*
 * Tests coroutine routines and delayed calls on a component: when they resume, how nesting works
 * and what stops them. The fixture boots an empty scene with frames of 0.1 seconds and adds one
 * Host, whose routines log a text, often with the frame number, as they resume. Tests start
 * routines, step a number of frames and compare the log, so the expected frame numbers follow from
 * the wait divided by 0.1, rounded up to a whole frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

struct Host : Component {
    std::vector<std::string> log;
    Routine waitScaled(float s) {
        log.push_back("begin");
        co_await WaitSeconds(s);
        log.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Routine waitReal(float s) {
        co_await WaitRealSeconds(s);
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine frames() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            log.push_back("frame@" + std::to_string(Time::frameCount()));
        }
    }
    Routine endOfFrame() {
        co_await EndOfFrame{};
        log.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    Routine child() {
        co_await NextFrame{};
        co_await NextFrame{};
        log.push_back("child done");
    }
    Routine parentAwaitsChild() {
        co_await child();
        log.push_back("parent resumed");
    }
    Routine until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("condition");
    }
    Routine throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bootWithEmptyScene();
        setFrameSeconds(0.1);
        obj = SceneObject::create("Host");
        host = obj->addComponent<Host>();
    }
    SceneObject* obj = nullptr;
    Host* host = nullptr;
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceAndResumesOnScaledTime) {
    // After three frames scaled time is 0.3, short of 0.35; the fourth reaches 0.4 and resumes the
    // routine.
    host->startRoutine(host->waitScaled(0.35f));
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
    step(3);
    EXPECT_EQ(host->log.size(), 1u);
    step(1);  // t = 0.4
    EXPECT_EQ(host->log.back(), "scaled@4");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealTimeWaits) {
    host->startRoutine(host->waitScaled(0.5f));
    host->startRoutine(host->waitReal(0.5f));
    Time::setTimeScale(0);
    step(10);
    // Real time advances 0.1 a frame even at time scale 0, so 0.5 is reached in frame 5 while the
    // scaled wait makes no progress.
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "real@5"}));
    EXPECT_DOUBLE_EQ(Time::time(), 0.0);
    Time::setTimeScale(1);
    step(5);
    // The frame count kept running during the ten frozen frames; five more supply the 0.5 scaled
    // seconds, giving frame 15.
    EXPECT_EQ(host->log.back(), "scaled@15");
}

TEST_F(RoutineTest, NextFrameEndOfFrameAndNesting) {
    host->startRoutine(host->frames());
    host->startRoutine(host->endOfFrame());
    auto parent = host->startRoutine(host->parentAwaitsChild());
    step(3);
    // The child waits two frames and ends in frame 2, and its parent resumes within that same
    // frame. "frame@2" precedes them because that routine was started earlier.
    EXPECT_EQ(host->log, (std::vector<std::string>{"frame@1", "eof@1", "frame@2", "child done", "parent resumed",
                                                    "frame@3"}));
    EXPECT_TRUE(parent.done());
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDeactivatedOrDestroyed) {
    auto r = host->startRoutine(host->waitScaled(0.2f));
    obj->setActive(false);
    // Deactivation stops routines inside setActive(), so the handle is done without a step.
    // Reactivating does not revive them: five frames pass the 0.2 wait and the log stays at
    // "begin".
    EXPECT_TRUE(r.done());
    obj->setActive(true);
    step(5);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
    // An inactive object cannot start routines.
    obj->setActive(false);
    EXPECT_FALSE(host->startRoutine(host->waitScaled(0.1f)).valid());
    obj->setActive(true);
    // Never set to true, so it is the object's destruction that ends this routine.
    bool flag = false;
    auto u = host->startRoutine(host->until(&flag));
    SceneObject::destroy(obj);
    step();
    EXPECT_TRUE(u.done());
}

TEST_F(RoutineTest, StopOneStopAllAndExceptionsAreContained) {
    auto a = host->startRoutine(host->waitScaled(0.1f));
    auto b = host->startRoutine(host->waitReal(0.1f));
    host->stopRoutine(a);
    EXPECT_TRUE(a.done());
    EXPECT_FALSE(b.done());
    host->stopAllRoutines();
    EXPECT_TRUE(b.done());
    auto t = host->startRoutine(host->throws());
    // The first wait must pass before the throw is reached. The exception ends the routine and is
    // logged; it does not escape step().
    step(2);
    EXPECT_TRUE(t.done());
    EXPECT_TRUE(Log::contains("Routine failed: boom"));
}

TEST_F(RoutineTest, ConditionIsCheckedEveryFrame) {
    bool flag = false;
    host->startRoutine(host->until(&flag));
    step(3);
    EXPECT_TRUE(host->log.empty());
    flag = true;
    step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"condition"}));
}

TEST_F(RoutineTest, DelayedCallsScaledRealtimeRepeatingAndCancel) {
    std::vector<std::string> calls;
    // A zero delay does not call at once but waits for the next frame, and it fires there even
    // with time scale 0.
    host->invoke(0, [&] { calls.push_back("zero@" + std::to_string(Time::frameCount())); });
    host->invoke(0.25f, [&] { calls.push_back("scaled@" + std::to_string(Time::frameCount())); });
    InvokeId cancelled = host->invoke(0.1f, [&] { calls.push_back("cancelled"); });
    host->invokeRealtime(0.2f, [&] { calls.push_back("real@" + std::to_string(Time::frameCount())); });
    host->cancelInvoke(cancelled);
    Time::setTimeScale(0);
    step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"zero@1", "real@2"}));
    Time::setTimeScale(1);
    step(3);
    // Scaled time starts moving in frame 3 and reaches 0.3, past the 0.25 delay, in frame 5.
    EXPECT_EQ(calls.back(), "scaled@5");
    int ticks = 0;
    host->invokeRepeating(0.1f, 0.2f, [&] { ++ticks; });
    step(5);  // due at +0.1, +0.3, +0.5
    EXPECT_EQ(ticks, 3);
    SceneObject::destroy(obj);
    step(5);
    // Destroying the owner ends the repetition; five more frames add no tick.
    EXPECT_EQ(ticks, 3);
}

}  // namespace
