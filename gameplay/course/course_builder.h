#pragma once
// Builds the static world of one course into the scene being built: ground, road pieces and ramps
// (meshes with static colliders), guard rails, and the trigger objects of checkpoints, finish,
// fail volumes, pick-ups and zones with their markers, handing each to the matching hook.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "gameplay/course/course_data.h"
#include "gameplay/course/course_hooks.h"

struct CourseWaypoint {
    engine::Vec3 position;
    float speed = 0;  // m/s; a path line without one keeps the previous speed (the first: 20)
};

class CourseBuilder {
public:
    static constexpr float kDefaultPathSpeed = 20.0f;
    static constexpr float kRoadThickness = 0.4f;

    explicit CourseBuilder(CourseHooks hooks = {});

    // Builds `course` under a new object named `rootName`, a child of `parent` (a root of the
    // active scene when nullptr), applies its sky to RenderSettings, and returns the new object.
    engine::SceneObject* build(const CourseData& course, engine::SceneObject* parent = nullptr,
                               const std::string& rootName = "Course");

    // Of the last build: the autopilot waypoints in order, and the spawn point (nullptr if none).
    const std::vector<CourseWaypoint>& autopilotPath() const { return path_; }
    engine::SceneObject* spawnPoint() const { return spawn_; }

private:
    using Object = engine::SceneObject;
    struct Palette;

    void buildElement(const CourseElement& e);
    void buildGround(const CourseData& course);
    void buildSun(const std::string& skyName);
    void buildRoad(const CourseElement& e);
    void buildCurve(const CourseElement& e);
    // Colliders of a bend's rail whose road face lies `faceOffset` from the centre line, the rail
    // reaching away from the road towards `side` (-1 left, 1 right).
    void addRailColliders(Object& rail, float radius, float angle, float faceOffset, float side);
    void buildProfiled(const CourseElement& e);
    void buildBridge(const CourseElement& e);
    void buildWall(const CourseElement& e);
    void buildCheckpoint(const CourseElement& e);
    void buildFinish(const CourseElement& e);
    void buildFail(const CourseElement& e);
    void buildHurdle(const CourseElement& e);
    void buildCoin(const CourseElement& e);
    void buildZone(const CourseElement& e);
    void buildNitro(const CourseElement& e);
    void buildSpawn(const CourseElement& e);
    void buildDecor(const CourseElement& e);

    // A new child of the course root at `position` turned by `rotation`.
    Object* place(const std::string& name, engine::Vec3 position, engine::Quat rotation = {});
    // A drawn (not colliding) box or mesh under `parent`, in its local space.
    Object* visual(Object& parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                   std::shared_ptr<engine::Material> material, engine::Vec3 localPosition,
                   engine::Vec3 localScale = engine::Vec3::one(), engine::Quat localRotation = {});
    // A solid box under `parent`: collider and visual of the same size.
    Object* solidBox(Object& parent, const std::string& name, engine::Vec3 localCenter, engine::Vec3 size,
                     std::shared_ptr<engine::Material> material, engine::Quat localRotation = {});
    std::string numbered(const std::string& base, int& counter);

    CourseHooks hooks_;
    Object* root_ = nullptr;
    Object* spawn_ = nullptr;
    std::vector<CourseWaypoint> path_;
    std::shared_ptr<Palette> palette_;
    float groundY_ = 0;
    int checkpoints_ = 0, hurdles_ = 0, coins_ = 0, zones_ = 0, nitros_ = 0, pieces_ = 0, decors_ = 0;
};
