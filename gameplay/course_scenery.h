#pragma once
// What makes speed and height readable around a course without touching play: trees beside the
// roads, a ring of distant hills, and the props a course file places (grandstands, tyre stacks,
// cones, flags, trees, light towers). None of it has a collider.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "gameplay/course_data.h"

class CourseScenery {
public:
    CourseScenery();
    // Trees along the course's roads, kept clear of every piece of it, and hills beyond the ground.
    void dress(engine::SceneObject& root, const CourseData& course, float groundY);
    // One "prop" element.
    void prop(engine::SceneObject& root, const CourseElement& e);

private:
    struct Kit;
    std::shared_ptr<Kit> kit_;
    engine::SceneObject* part(engine::SceneObject& parent, int mesh, int material, engine::Vec3 position,
                              engine::Vec3 scale, float yaw = 0);
    void tree(engine::SceneObject& parent, engine::Vec3 at, float size);
};
