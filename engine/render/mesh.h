#pragma once
// Triangle meshes: positions, normals, uvs and an index list, shared between renderers.
// Front faces wind clockwise seen from outside (left-handed world).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Mesh {
public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // empty or one per position
    std::vector<Vec2> uvs;      // empty or one per position
    std::vector<std::uint32_t> indices;  // three per triangle

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    Bounds bounds() const;
    // Per-vertex normals from the triangles (area weighted).
    void recalculateNormals();
    // Bumped on every edit the renderer must re-upload.
    std::uint64_t revision() const { return revision_; }
    void touch() { ++revision_; }
    // Indices in range, attribute arrays sized like positions.
    bool valid() const;

    // Unit primitives centred on the origin (the wedge and the plane sit on y = 0 / span their size).
    static std::shared_ptr<Mesh> box();
    static std::shared_ptr<Mesh> plane(int subdivisions = 1);  // 10 x 10 on XZ, facing +Y
    static std::shared_ptr<Mesh> quad();                       // 1 x 1 on XY, facing -Z (towards a default camera)
    static std::shared_ptr<Mesh> cylinder(int segments = 24);  // radius 0.5, height 2
    static std::shared_ptr<Mesh> sphere(int segments = 24, int rings = 16);  // radius 0.5
    // A ramp in the unit box: 0 height at z = -0.5 rising to 1 at z = +0.5, base on y = 0.
    static std::shared_ptr<Mesh> wedge();
    // Wavefront OBJ (v, vn, vt, f; polygons fanned into triangles; negative indices). The file is
    // right-handed, so X is mirrored on load. nullptr with an error line when the file is unusable.
    static std::shared_ptr<Mesh> loadObj(const std::string& path);
    static std::shared_ptr<Mesh> parseObj(const std::string& text, const std::string& nameForLog);

private:
    std::uint64_t revision_ = 0;
};

}  // namespace engine
