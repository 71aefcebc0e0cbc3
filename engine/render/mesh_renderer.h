#pragma once
// Draws a mesh with a material at its object's transform.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() { setTicks(0); }
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)), material(std::move(mat)) { setTicks(0); }
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadows = true;  // kept for authored scenes; there are no shadows
    // Drawn between the last two physics-step poses; off for objects teleported every frame.
    bool interpolate = true;

    // Enabled renderers on active objects, in enabling order.
    static const std::vector<MeshRenderer*>& all();

    // World matrices the drawing side keeps for smoothing motion between physics steps.
    struct StepPose {
        Mat4 previous, current;
        std::uint64_t stamp = 0;  // physics step of `current`; 0 = never captured
    };
    StepPose& stepPose() { return pose_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    StepPose pose_;
};

}  // namespace engine
