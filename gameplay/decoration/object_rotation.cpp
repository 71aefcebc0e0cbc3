/*
 * Scales the turn by frame time, so the speed does not depend on frame rate.
 */
#include "gameplay/decoration/object_rotation.h"

#include "engine/core/time.h"

void ObjectRotation::update() {
    const float step = speed * engine::Time::deltaTime();
    engine::Transform& t = transform();
    if (x) t.rotate({step, 0, 0});
    if (y) t.rotate({0, step, 0});
    if (z) t.rotate({0, 0, step});
}
