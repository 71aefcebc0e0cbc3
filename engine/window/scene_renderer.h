#pragma once
// Draws the 3D scene: for every enabled camera in depth order, the clear (colour or sky), then
// every mesh renderer batched by mesh and material with instanced draws, lit by the main
// directional light, ambient light and fog from RenderSettings.
#include <vector>

#include "engine/core/math.h"
#include "engine/window/damage_region.h"
#include "engine/window/frame_signature.h"
#include "engine/window/mesh_cache.h"
#include "engine/window/shader_program.h"
#include "engine/window/texture_cache.h"

namespace engine {

class Camera;
class FrameSignature;
class Material;
class Mesh;
class MotionSmoother;

class SceneRenderer {
public:
    explicit SceneRenderer(gl::TextureCache& textures) : textures_(textures) {}
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    bool init();
    // Gathers this frame's batches, then draws every camera into a `width` x `height` target.
    void render(int width, int height, const MotionSmoother& motion);
    // The two halves of render(): batching and the instance upload, then the draw calls.
    void prepare(const MotionSmoother& motion);
    // With `clip` (pixels, y down) nothing outside it is touched.
    void submit(int width, int height, const PixelRect* clip = nullptr);
    // Adds what submit() would draw, after prepare(), to `signature`: cameras, light, fog and
    // sky, every batch with its material and mesh revision, every instance matrix.
    void sign(FrameSignature& signature) const;
    // After prepare(): adds to `damage` the screen area of every object drawn elsewhere than in the
    // frame on show (its old and its new place) when nothing else changed. False when the change
    // has no place on the screen (a camera, the light or a material changed, an object came or
    // went, one reaches behind a camera): the whole screen must be drawn.
    bool addDamage(DamageRegion& damage, int width, int height) const;
    // Records the prepared frame as the one on show.
    void keepAsShown();
    // Drops the GPU copies of meshes that no longer exist.
    void collect() { meshes_.collect(); }
    int drawCalls() const { return drawCalls_; }
    int batchCount() const { return static_cast<int>(batches_.size()); }

private:
    struct Item {
        Mesh* mesh;
        Material* material;
        std::size_t renderer;
    };
    struct Batch {
        const gl::GpuMesh* gpu;
        Material* material;
        std::size_t first, count;  // range in the instance matrices
        bool transparent;
    };
    void drawCamera(Camera& camera, int width, int height, const PixelRect* clip);
    void drawSky(Camera& camera, float aspect);
    void drawBatches(bool transparent);
    // All of sign() but the instance matrices.
    void signSetting(FrameSignature& signature) const;
    bool addPlace(DamageRegion& damage, const Mesh& mesh, const Mat4& model, int width, int height) const;

    gl::TextureCache& textures_;
    gl::MeshCache meshes_;
    gl::ShaderProgram meshShader_, skyShader_;
    GLuint instanceBuffer_ = 0, emptyVao_ = 0;
    std::vector<const Mesh*> instanceMeshes_;  // beside instances_
    std::vector<Mat4> shownInstances_;
    FrameSignature shownSetting_;
    std::size_t instanceCapacity_ = 0;
    std::vector<Item> items_;
    std::vector<Mat4> instances_;
    std::vector<Batch> batches_;
    int drawCalls_ = 0;
};

}  // namespace engine
