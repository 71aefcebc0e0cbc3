/*
 * Uploads meshes to the GPU on first use and keeps them by mesh address. get() returns the stored
 * copy while the mesh is alive and unchanged, and otherwise rebuilds it. collect() frees copies
 * whose mesh is gone. Uploading and freeing need a current GL context.
 */
#include "engine/window/mesh_cache.h"

#include <vector>

#include "engine/io/log.h"

namespace engine::gl {

MeshCache::~MeshCache() {
    // Null when GL was never loaded, in which case nothing was uploaded.
    if (!api().DeleteBuffers) return;
    for (auto& [key, m] : entries_) release(m);
}

void MeshCache::release(GpuMesh& m) {
    const Api& g = api();
    if (m.vao) g.DeleteVertexArrays(1, &m.vao);
    if (m.vertices) g.DeleteBuffers(1, &m.vertices);
    if (m.indices) g.DeleteBuffers(1, &m.indices);
    m = GpuMesh{};
}

const GpuMesh* MeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    auto it = entries_.find(mesh.get());
    // The expired check catches a new mesh allocated at a dead one's address. A broken mesh is
    // stored with its revision but no vertex array, so it returns nullptr here without logging
    // again until it changes.
    if (it != entries_.end() && !it->second.owner.expired() && it->second.revision == mesh->revision() + 1)
        return it->second.vao ? &it->second : nullptr;

    GpuMesh& m = entries_[mesh.get()];
    release(m);
    m.owner = mesh;
    m.revision = mesh->revision() + 1;  // 0 stays "never uploaded"
    if (mesh->indices.empty() || !mesh->valid()) {
        Log::error("Mesh '" + mesh->name + "' is empty or has indices out of range; it is not drawn");
        return nullptr;
    }
    const std::size_t n = mesh->positions.size();
    // Eight floats per vertex, zero-filled, so missing normals or uvs read as zeros.
    std::vector<float> data(n * 8, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &data[i * 8];
        v[0] = mesh->positions[i].x, v[1] = mesh->positions[i].y, v[2] = mesh->positions[i].z;
        if (!mesh->normals.empty()) v[3] = mesh->normals[i].x, v[4] = mesh->normals[i].y, v[5] = mesh->normals[i].z;
        if (!mesh->uvs.empty()) v[6] = mesh->uvs[i].x, v[7] = mesh->uvs[i].y;
    }
    const Api& g = api();
    g.GenVertexArrays(1, &m.vao);
    g.BindVertexArray(m.vao);
    g.GenBuffers(1, &m.vertices);
    g.BindBuffer(GL_ARRAY_BUFFER, m.vertices);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    for (GLuint slot = 0; slot < 3; ++slot) g.EnableVertexAttribArray(slot);
    g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(0));
    g.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(3 * sizeof(float)));
    g.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(6 * sizeof(float)));
    // Divisor 1 advances the matrix columns once per instance instead of per vertex. Their
    // pointers are not set here, so drawing code must supply them.
    for (GLuint c = 0; c < 4; ++c) {
        g.EnableVertexAttribArray(kInstanceSlot + c);
        g.VertexAttribDivisor(kInstanceSlot + c, 1);
    }
    g.GenBuffers(1, &m.indices);
    // The vertex array records this binding, so it must still be bound here and be unbound only
    // afterwards.
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    g.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(mesh->indices.size());
    g.BindVertexArray(0);
    return &m;
}

void MeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
