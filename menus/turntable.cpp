/*
 * Turns by speed times unscaled frame time: at 25 degrees per second, a 20 ms frame adds 0.5
 * degrees.
 */
#include "menus/turntable.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

void Turntable::update() { transform().rotate({0, degreesPerSecond * engine::Time::unscaledDeltaTime(), 0}); }
