#pragma once
// A display model of a catalog car from boxes and cylinders: body, cabin, four wheels and
// headlights, standing on y = 0 and facing +z.
#include <string>

#include "menus/car_catalog.h"

namespace engine {
class SceneObject;
}

engine::SceneObject* buildCarModel(engine::SceneObject& parent, const CarSpec& car, const std::string& name);
