#include "gameplay/decoration/spinner.h"

#include "engine/core/time.h"

namespace {

using engine::Vec3;

Vec3 axisIf(bool on, Vec3 axis) { return on ? axis : Vec3{}; }

}  // namespace

void Spinner::update() {
    const float step = speed * engine::Time::deltaTime();
    engine::Transform& t = transform();
    for (const Vec3& axis : turns())
        if (axis != Vec3{}) t.rotate(axis * step);
}

Spinner::Turns Rotator::turns() const {
    // A pair that is both on is skipped rather than applied twice: applying both would drift
    // when several axes are on.
    const bool x = ForwardX != ReverseX, y = ForwardY != ReverseY, z = ForwardZ != ReverseZ;
    return {axisIf(x && ForwardX, {1, 0, 0}),  axisIf(y && ForwardY, {0, 1, 0}),  axisIf(z && ForwardZ, {0, 0, 1}),
            axisIf(x && ReverseX, {-1, 0, 0}), axisIf(y && ReverseY, {0, -1, 0}), axisIf(z && ReverseZ, {0, 0, -1})};
}

Spinner::Turns ObjectRotation::turns() const {
    return {axisIf(x, {1, 0, 0}), axisIf(y, {0, 1, 0}), axisIf(z, {0, 0, 1}), Vec3{}, Vec3{}, Vec3{}};
}
