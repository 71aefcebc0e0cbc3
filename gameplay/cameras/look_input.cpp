/*
 * Samples both look axes each frame into fields that SmoothMouseLook reads.
 */
#include "gameplay/cameras/look_input.h"

#include "engine/input/input.h"

void LookInput::update() {
    lookX = engine::Input::getAxis(xAxis);
    lookY = engine::Input::getAxis(yAxis);
}
