/*
 * Works on the mesh's public vertex and index arrays: their extent, their smooth normals and their
 * consistency. Nothing here runs valid() first, so code that fills the arrays by hand must keep
 * the indices in range.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace engine {

Bounds Mesh::bounds() const {
    if (positions.empty()) return {};
    // Starting from a real point, not zero, keeps the origin out of the box.
    Bounds b{positions[0], positions[0]};
    for (const Vec3& p : positions) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vec3{});
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Clockwise winding in a left-handed frame: (b - a) x (c - a) points out of the front.
        Vec3 n = cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product is twice the triangle's area long, so larger triangles pull a shared
        // normal harder.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) n = n.normalized();
    // The normals changed, so the revision must move on.
    touch();
}

bool Mesh::valid() const {
    if (indices.size() % 3 != 0) return false;
    if (!normals.empty() && normals.size() != positions.size()) return false;
    if (!uvs.empty() && uvs.size() != positions.size()) return false;
    return std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < positions.size(); });
}

}  // namespace engine
