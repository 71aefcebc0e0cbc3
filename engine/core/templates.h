#pragma once
// Templates: registered builders of an object and its components, instantiated at a position and
// rotation (the ad-manager object, resource objects). The whole object is built before any of its
// components is created, so authored references are in place when onCreate runs.
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

class Templates {
public:
    using Builder = std::function<void(SceneObject& root)>;
    static void add(const std::string& name, Builder builder);
    static bool has(const std::string& name);
    static void clear();
    // nullptr (with an error log line) when no template has that name.
    static SceneObject* instantiate(const std::string& name, Vec3 position = {}, Quat rotation = {}, SceneObject* parent = nullptr);
};

}  // namespace engine
