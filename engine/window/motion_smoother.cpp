#include "engine/window/motion_smoother.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
Mat4 blend(const Mat4& a, const Mat4& b, float t) {
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = a.m[i] + (b.m[i] - a.m[i]) * t;
    return r;
}
bool same(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}
}  // namespace

void MotionSmoother::beginFrame() {
    // The engine does not expose its accumulator, so this mirrors it: the scaled frame time goes in,
    // each step takes one fixed delta out, and a frame that hit the step cap keeps at most one step.
    if (stepsThisFrame_ >= Time::maxFixedStepsPerFrame())
        accumulator_ = std::min(accumulator_, static_cast<double>(Time::fixedDeltaTime()));
    stepsThisFrame_ = 0;
    accumulator_ += Time::deltaTime();
}

void MotionSmoother::capture() {
    ++steps_;
    ++stepsThisFrame_;
    accumulator_ -= Time::fixedDeltaTime();
    for (MeshRenderer* r : MeshRenderer::all()) {
        auto& pose = r->stepPose();
        Mat4 now = r->transform().localToWorld();
        pose.previous = pose.stamp != 0 && pose.stamp + 1 == steps_ ? pose.current : now;
        pose.current = now;
        pose.stamp = steps_;
    }
}

float MotionSmoother::fraction() const {
    float step = Time::fixedDeltaTime();
    if (step <= 0) return 1;
    return std::clamp(static_cast<float>(accumulator_ / step), 0.0f, 1.0f);
}

Mat4 MotionSmoother::drawMatrix(MeshRenderer& r) const {
    Mat4 now = r.transform().localToWorld();
    const auto& pose = r.stepPose();
    // Objects moved outside the physics step (scripts, teleports) are drawn where they are.
    if (!r.interpolate || pose.stamp != steps_ || !same(now, pose.current)) return now;
    return blend(pose.previous, pose.current, fraction());
}

}  // namespace engine
