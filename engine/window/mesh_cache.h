#pragma once
// GPU copies of meshes: one vertex array per mesh (position, normal, uv interleaved, plus the
// per-instance model matrix slots), rebuilt when the mesh's revision changes.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/mesh.h"
#include "engine/window/gl_api.h"

namespace engine::gl {

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    std::uint64_t revision = 0;
    std::weak_ptr<Mesh> owner;
};

class MeshCache {
public:
    // Attribute slots 3..6 hold the instance matrix columns.
    static constexpr GLuint kInstanceSlot = 3;

    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache();

    // nullptr for meshes that are empty or broken (logged once).
    const GpuMesh* get(const std::shared_ptr<Mesh>& mesh);
    void collect();

private:
    void release(GpuMesh& m);
    std::unordered_map<const Mesh*, GpuMesh> entries_;
};

}  // namespace engine::gl
