/*
 * Keeps one process-wide frame clock in static fields, which Engine and FrameLoop write as friends
 * and other code reads through the getters. Scaled, unscaled and fixed-step time are held side by
 * side. Outside those two classes, only the time scale and the maximum step can be changed.
 */
#pragma once
// Frame time, read by components. Written only by the frame loop.
#include "engine/core/process_state.h"

namespace engine {

class Time {
public:
    static double time() { return time_; }                  // scaled seconds since start
    static double unscaledTime() { return unscaledTime_; }
    // Inside a fixed step this gives the fixed step length, so code that multiplies by it is right
    // in either kind of update.
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float smoothDeltaTime() { return smoothDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static double fixedTime() { return fixedTime_; }
    static float timeScale() { return timeScale_; }
    // Negative scales are stored as 0: -0.5 pauses scaled time.
    static void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static long frameCount() { return frameCount_; }
    static long fixedStepCount() { return fixedStepCount_; }
    static bool inFixedStep() { return inFixedStep_; }
    // Largest scaled step one frame may take; longer frames are slowed down rather than jumping.
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
    static int maxFixedStepsPerFrame() { return maxFixedSteps_; }

private:
    friend class Engine;
    friend class FrameLoop;
    // Doubles keep long sessions exact: at 131072 s neighbouring floats are 1/64 s apart, nearly a
    // whole 0.02 s frame.
    static inline double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1.0f;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
    static inline int maxFixedSteps_ = 8;
    static inline long frameCount_ = 0, fixedStepCount_ = 0;
    static inline bool inFixedStep_ = false;
    // Names each field above, so a new one belongs here too.
    static inline const KeepsInitialValues initialValues_{
        time_,           unscaledTime_, fixedTime_,        deltaTime_,     unscaledDeltaTime_, smoothDeltaTime_,
        fixedDeltaTime_, timeScale_,    maximumDeltaTime_, maxFixedSteps_, frameCount_,        fixedStepCount_,
        inFixedStep_};
};

}  // namespace engine
