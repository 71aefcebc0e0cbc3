#pragma once
// What makes speed and height readable around a course without touching play: trees beside the
// roads, a ring of distant hills, and the props a course file places (grandstands, tyre stacks,
// cones, flags, trees, light towers). Only the tree trunks are solid: they stand on open grass a
// car can reach.
//
// A component on the course's root that dresses it when the course is first shown: the scene
// holds every course, and only the one played should cost anything. All of it is merged into one
// mesh per material, so hundreds of trees cost a handful of draws and no per-object work a frame.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "gameplay/course/course_data.h"

class CourseScenery : public engine::Component {
public:
    std::shared_ptr<const CourseData> course;
    float groundY = 0;

    // Trees along the course's roads, kept clear of every piece of it, hills beyond the ground,
    // and the course's props, under a "Scenery" child of `root`.
    void dress(engine::SceneObject& root);

protected:
    void onCreate() override;

private:
    struct Kit;
    std::shared_ptr<Kit> kit_;
    // Parts are laid into the merged meshes under `place` (the prop's own position and heading).
    void prop(const CourseElement& e);
    void part(int mesh, int material, engine::Vec3 position, engine::Vec3 scale, float yaw = 0);
    void tree(engine::Vec3 at, float size);
    engine::Mat4 place_ = engine::Mat4::trs({}, {}, {1, 1, 1});
    struct Trunk {
        engine::Vec3 foot;  // in the course's frame
        float size;
    };
    std::vector<Trunk> trunks_;  // collected while dressing, made solid at the end
};
