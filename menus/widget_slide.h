#pragma once
// The menu's widget slides: the anchored position, spring ease, unscaled time (so they also run
// while a popup holds the time scale at 0). Returns the tween id (0 without a RectTransform).
#include "engine/core/math.h"

namespace engine {
class SceneObject;
}

int slideAnchored(engine::SceneObject& widget, engine::Vec3 to, float seconds);
