#pragma once
// One level of the gameplay scene: where the car starts and the course shown for it.
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

struct Level {
    engine::Ref<engine::SceneObject> Pos;            // spawn marker: position and facing
    engine::Ref<engine::SceneObject> MissionObject;  // the course, hidden until played
    bool CamFlatEnable = false;                      // chase camera stays level
};
