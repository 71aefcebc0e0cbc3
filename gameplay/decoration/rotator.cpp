#include "gameplay/decoration/rotator.h"

#include "engine/core/time.h"

void Rotator::update() {
    const float step = speed * engine::Time::deltaTime();
    // A pair that is both on is skipped rather than applied twice: small rotations about
    // different axes do not commute, so applying both would drift when several axes are on.
    const bool x = ForwardX != ReverseX, y = ForwardY != ReverseY, z = ForwardZ != ReverseZ;
    engine::Transform& t = transform();
    if (x && ForwardX) t.rotate({step, 0, 0});
    if (y && ForwardY) t.rotate({0, step, 0});
    if (z && ForwardZ) t.rotate({0, 0, step});
    if (x && ReverseX) t.rotate({-step, 0, 0});
    if (y && ReverseY) t.rotate({0, -step, 0});
    if (z && ReverseZ) t.rotate({0, 0, -step});
}
