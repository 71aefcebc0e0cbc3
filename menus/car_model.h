#pragma once
// The display model of a catalog car: the very look the driving scene gives that car (body,
// windows, lamps, bumpers and wheels), standing on y = 0 and facing +z, without physics.
#include <string>

#include "menus/car_catalog.h"

namespace engine {
class SceneObject;
}

engine::SceneObject* buildCarModel(engine::SceneObject& parent, const CarSpec& car, const std::string& name);
