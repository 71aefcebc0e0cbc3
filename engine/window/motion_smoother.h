#pragma once
// Smooths motion between physics steps: each step records every renderer's world matrix, and a
// frame draws the blend of the last two by how far the frame is into the next step.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class MeshRenderer;

class MotionSmoother {
public:
    // Hooked to the engine's physics step.
    void capture();
    // Hooked to the start of every frame.
    void beginFrame();
    // Time left in the step accumulator as a fraction of one step, in [0, 1].
    float fraction() const;
    // The matrix to draw `renderer` with this frame.
    Mat4 drawMatrix(MeshRenderer& renderer) const;
    std::uint64_t steps() const { return steps_; }

private:
    std::uint64_t steps_ = 0;
    int stepsThisFrame_ = 0;
    double accumulator_ = 0;
};

}  // namespace engine
