/*
 * Builds a course's scenery in one pass and merges it into one mesh per material. dress() lays the
 * props, then roadside trees, then a ring of hills; each goes through part(), which copies a
 * template shape into the Kit's buffer for its material. place_ is shared state: prop() sets it
 * and part() applies it to whatever comes next. tree() also records its trunk, and dress() finally
 * turns the trunks into one collider and the filled buffers into renderers.
 */
#include "gameplay/decoration/course_scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using K = CourseElementKind;

namespace {
// Low in triangles: the software renderer shades every vertex on the main thread.
enum MeshId { kBox, kCylinder, kCrown, kTrunk6, kHillMesh, kMeshCount };
// The order is that of the colour and name tables in Kit, so a new material needs an entry at the
// same place in all three.
enum MaterialId { kTrunk, kLeaves, kLeavesDark, kHill, kHillFar, kSeat, kStandFrame, kTyre, kCone, kPole, kFlagRed,
                  kFlagYellow, kLamp, kMaterialCount };

constexpr float kTreeSpacing = 28;   // m between trees along a road side
constexpr float kTreeClearance = 9;  // m kept free round every piece of the course
constexpr int kHillCount = 28;

// A small deterministic scatter, so every build of a course looks the same.
float scatter(float a, float b) {
    const float v = std::sin(a * 12.9898f + b * 78.233f) * 43758.5453f;
    // Floor rather than truncation keeps negative values between 0 and 1 too: -2.3 gives 0.7.
    return v - std::floor(v);
}

// Where the course is: every piece's position, for keeping the trees off it.
std::vector<Vec3> footprint(const CourseData& course) {
    // Props are left out, so they neither push trees away nor widen the bounds the hills are set
    // around.
    std::vector<Vec3> points;
    for (const CourseElement& e : course.elements())
        if (e.kind != K::Sky && e.kind != K::Ground && e.kind != K::Prop) points.push_back(e.position());
    return points;
}
}  // namespace

// Created by the first dress() that has a course; part(), and so tree() and prop(), need it to
// exist.
struct CourseScenery::Kit {
    // In MeshId order, because part() indexes it with those values.
    std::shared_ptr<Mesh> meshes[kMeshCount] = {Mesh::box(), Mesh::cylinder(10), Mesh::sphere(6, 4), Mesh::cylinder(5),
                                                Mesh::sphere(12, 6)};
    std::shared_ptr<Material> materials[kMaterialCount];
    Mesh merged[kMaterialCount];  // what each material draws, in the course's frame
    Kit() {
        const Color colors[kMaterialCount] = {
            {0.42f, 0.28f, 0.16f, 1}, {0.2f, 0.5f, 0.22f, 1}, {0.14f, 0.38f, 0.2f, 1}, {0.36f, 0.44f, 0.38f, 1},
            {0.45f, 0.52f, 0.6f, 1},  {0.2f, 0.42f, 0.85f, 1}, {0.55f, 0.57f, 0.6f, 1}, {0.07f, 0.07f, 0.08f, 1},
            {1.0f, 0.45f, 0.08f, 1},  {0.85f, 0.85f, 0.88f, 1}, {0.9f, 0.15f, 0.12f, 1}, {1.0f, 0.8f, 0.1f, 1},
            {1.0f, 0.96f, 0.8f, 1}};
        const char* names[kMaterialCount] = {"Trunk", "Leaves", "LeavesDark", "Hill", "HillFar", "Seats", "StandFrame",
                                             "Tyres", "Cone", "Pole", "FlagRed", "FlagYellow", "Lamp"};
        for (int i = 0; i < kMaterialCount; ++i) materials[i] = Material::create(colors[i], names[i]);
        materials[kLamp]->emissive = {0.9f, 0.85f, 0.6f, 1};
    }
};

// Asks for no ticks, as all the work is done once. `course` has to be set before this runs, or
// nothing is built here.
void CourseScenery::onCreate() {
    setTicks(0);
    if (course) dress(object());
}

// Scale applies first, then yaw, then the offset, and place_ last. Normals are not copied; dress()
// computes them once the merged mesh is complete.
void CourseScenery::part(int mesh, int material, Vec3 position, Vec3 scale, float yaw) {
    const Mesh& from = *kit_->meshes[mesh];
    Mesh& into = kit_->merged[material];
    const engine::Mat4 m = place_ * engine::Mat4::trs(position, Quat::euler(0, yaw, 0), scale);
    // Indices shift by the vertices already merged: with 24 present, the template's index 0
    // becomes 24. It must be read before the new positions go in.
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    for (Vec3 p : from.positions) into.positions.push_back(m.transformPoint(p));
    into.uvs.insert(into.uvs.end(), from.uvs.begin(), from.uvs.end());
    for (std::uint32_t i : from.indices) into.indices.push_back(base + i);
}

// A trunk and a crown; the trunk is solid.
void CourseScenery::tree(Vec3 at, float size) {
    // Stored in the course's frame because place_ will have changed by the time dress() builds the
    // collider.
    trunks_.push_back({place_.transformPoint(at), size});
    part(kTrunk6, kTrunk, at + Vec3{0, 1.2f * size, 0}, {0.45f * size, 1.2f * size, 0.45f * size});
    const int leaves = scatter(at.x, at.z) < 0.5f ? kLeaves : kLeavesDark;
    part(kCrown, leaves, at + Vec3{0, 4.0f * size, 0}, {3.4f * size, 4.6f * size, 3.4f * size});
}

void CourseScenery::dress(SceneObject& root) {
    if (!course) return;
    if (!kit_) kit_ = std::make_shared<Kit>();
    for (const CourseElement* e : course->elementsOf(K::Prop)) prop(*e);
    // Back to the identity after the props: trees and hills are given in the course's frame and
    // would otherwise land relative to the last prop.
    place_ = engine::Mat4::trs({}, {}, {1, 1, 1});
    const std::vector<Vec3> taken = footprint(*course);
    // Compares ground-plane distance to each piece's position point, ignoring height; the squares
    // avoid a root.
    auto clear = [&](Vec3 p) {
        return std::none_of(taken.begin(), taken.end(), [&](Vec3 q) {
            const float dx = p.x - q.x, dz = p.z - q.z;
            return dx * dx + dz * dz < kTreeClearance * kTreeClearance;
        });
    };
    // Starting from a real piece keeps the origin from stretching the bounds of a course far away
    // from it. With no pieces the hills ring the origin.
    Vec3 lo = taken.empty() ? Vec3{} : taken.front(), hi = lo;
    for (Vec3 p : taken) {
        lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
    }
    for (const CourseElement* road : course->elementsOf(K::Road)) {
        const float length = road->number(3), width = road->number(4);
        if (width > 40) continue;  // an arena floor: its props are placed by the course
        const Quat turn = Quat::euler(0, road->number(5), 0);
        const Vec3 forward = turn * Vec3::forward(), right = turn * Vec3::right();
        // The road's position is its middle, so this steps back to the end where s is 0.
        const Vec3 start = road->position() - forward * (length / 2);
        for (float s = kTreeSpacing * 0.5f; s < length; s += kTreeSpacing)
            for (float side : {-1.0f, 1.0f}) {
                const float jitter = scatter(start.x + s, side * start.z);
                // On a 10 m road trees stand 12 to 21 m from the centre line. The same jitter
                // moves them up to 6 m along it.
                const float offset = width / 2 + 7 + jitter * 9;
                Vec3 at = start + forward * (s + jitter * 6) + right * (side * offset);
                // Trees stand on the ground even beside a raised road.
                at.y = groundY;
                if (clear(at)) tree(at, 0.8f + 0.5f * scatter(at.z, at.x));
            }
    }
    // Hills beyond the ground's edge: far enough to sit in the haze, big enough to show on the horizon.
    const Vec3 centre = (lo + hi) * 0.5f;
    // Half the longer side plus a margin: bounds of 400 by 200 m give 460, so hills lie 460 to 580
    // m from the centre.
    const float reach = std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f + 260;
    for (int i = 0; i < kHillCount; ++i) {
        // Hills are about 12.9 degrees apart and shift by at most 8, so they keep their order
        // round the ring.
        const float angle = static_cast<float>(i) * 360.0f / kHillCount + scatter(static_cast<float>(i), 3) * 8;
        const float far = reach + scatter(static_cast<float>(i), 7) * 120;
        const Vec3 dir = Quat::euler(0, angle, 0) * Vec3::forward();
        const float width = 160 + scatter(static_cast<float>(i), 11) * 160, height = 50 + scatter(static_cast<float>(i), 13) * 90;
        // The centre is sunk by a fifth of the height, which hides the sphere's underside.
        part(kHillMesh, i % 2 ? kHill : kHillFar, {centre.x + dir.x * far, groundY - height * 0.2f, centre.z + dir.z * far},
             {width, height * 2, width * 0.8f}, angle);
    }
    SceneObject* scenery = SceneObject::create("Scenery", &root);
    // Every trunk a box in one static mesh: cars hit trees instead of driving through them, for
    // the cost of one collider.
    if (!trunks_.empty()) {
        auto solid = std::make_shared<Mesh>();
        solid->name = "Trunks";
        const Mesh& box = *kit_->meshes[kBox];
        for (const Trunk& t : trunks_) {
            // At size 1 this is a box 2.4 m high centred 1.2 m up, so it starts at the foot.
            // Crowns get no collider.
            const engine::Mat4 m = engine::Mat4::trs(t.foot + Vec3{0, 1.2f * t.size, 0}, {}, Vec3{0.5f, 2.4f, 0.5f} * t.size);
            const auto base = static_cast<std::uint32_t>(solid->positions.size());
            for (Vec3 p : box.positions) solid->positions.push_back(m.transformPoint(p));
            for (std::uint32_t k : box.indices) solid->indices.push_back(base + k);
        }
        SceneObject::create("Trunks", scenery)->addComponent<engine::MeshCollider>(solid);
    }
    // Emptied so that another dress() does not make the same trunks solid again.
    trunks_.clear();
    for (int i = 0; i < kMaterialCount; ++i) {
        Mesh& merged = kit_->merged[i];
        if (merged.indices.empty()) continue;
        // Moving hands over the vertex data without copying what may be hundreds of trees.
        auto mesh = std::make_shared<Mesh>(std::move(merged));
        mesh->name = "Scenery";
        mesh->recalculateNormals();
        SceneObject::create(kit_->materials[i]->name, scenery)->addComponent<engine::MeshRenderer>(mesh, kit_->materials[i]);
    }
}

void CourseScenery::prop(const CourseElement& e) {
    // The scale stays 1, so each branch below decides which measures follow `size`.
    place_ = engine::Mat4::trs(e.position(), Quat::euler(0, e.number(3), 0), {1, 1, 1});
    const float size = e.number(4, 1);
    if (e.word == "stand") {  // a grandstand facing +z, `size` metres wide
        for (int row = 0; row < 5; ++row) {
            // Each row is 0.9 m higher and 1.2 m further back: the first is 0.6 m high at z 0, the
            // fifth 4.2 m at z -4.8. Centring the frame at half its height keeps it on the ground.
            const float y = 0.6f + static_cast<float>(row) * 0.9f, z = -static_cast<float>(row) * 1.2f;
            part(kBox, kStandFrame, {0, y * 0.5f, z}, {size, y, 1.2f});
            part(kBox, kSeat, {0, y + 0.2f, z + 0.2f}, {size * 0.98f, 0.4f, 0.6f});
        }
        part(kBox, kStandFrame, {0, 6.5f, -5.5f}, {size, 0.3f, 6.5f});
        for (float x : {-size / 2, size / 2}) part(kBox, kStandFrame, {x, 3.3f, -5.5f}, {0.3f, 6.6f, 0.3f});
    } else if (e.word == "tyres") {  // a stack of three
        for (int i = 0; i < 3; ++i)
            part(kCylinder, kTyre, {0, 0.2f + static_cast<float>(i) * 0.4f, 0}, {1.1f * size, 0.2f, 1.1f * size});
    } else if (e.word == "cone") {
        part(kCylinder, kCone, {0, 0.35f * size, 0}, {0.35f * size, 0.35f * size, 0.35f * size});
        part(kBox, kCone, {0, 0.02f, 0}, {0.6f * size, 0.04f, 0.6f * size});
    } else if (e.word == "flag") {
        part(kCylinder, kPole, {0, 3 * size, 0}, {0.12f, 3 * size, 0.12f});
        // Chosen from the element's own numbers, so a flag keeps its colour between builds.
        const int cloth = scatter(e.number(0), e.number(2)) < 0.5f ? kFlagRed : kFlagYellow;
        part(kBox, cloth, {0.8f * size, 5.3f * size, 0}, {1.6f * size, 1.0f * size, 0.05f});
    } else if (e.word == "tree") {
        // At the origin, since place_ already holds the prop's position.
        tree({}, size);
    } else if (e.word == "tower") {  // a light tower
        part(kBox, kPole, {0, 7 * size, 0}, {0.5f, 14 * size, 0.5f});
        part(kBox, kStandFrame, {0, 14 * size, 0.3f}, {3.2f * size, 1.4f * size, 0.3f});
        // The frame's front face is at z 0.45 and the lamp spans 0.45 to 0.55, so it is not buried
        // in it.
        part(kBox, kLamp, {0, 14 * size, 0.5f}, {2.8f * size, 1.0f * size, 0.1f});
    }
}
