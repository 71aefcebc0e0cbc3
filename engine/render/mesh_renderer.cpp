#include "engine/render/mesh_renderer.h"

#include "engine/render/render_registry.h"

namespace engine {

MeshRenderer::~MeshRenderer() { RenderRegistry<MeshRenderer>::remove(this); }
void MeshRenderer::onEnable() {
    pose_.stamp = 0;  // a re-enabled object starts where it is, without blending from an old pose
    RenderRegistry<MeshRenderer>::add(this);
}
void MeshRenderer::onDisable() { RenderRegistry<MeshRenderer>::remove(this); }
const std::vector<MeshRenderer*>& MeshRenderer::all() { return RenderRegistry<MeshRenderer>::all(); }

}  // namespace engine
