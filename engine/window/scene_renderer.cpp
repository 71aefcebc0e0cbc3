/*
 * Gathers the active mesh renderers into instanced batches and draws them for each camera, opaque
 * batches before transparent ones. prepare() builds and uploads the lists that the other steps
 * read, and submit() may then run several times with different clips. addDamage() compares those
 * lists with what keepAsShown() last stored, so a frame calls prepare(), then addDamage(), then
 * keepAsShown(). Items and batches hold raw pointers, so meshes and materials must outlive their
 * use here, up to the next prepare().
 */
#include "engine/window/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/window/frame_signature.h"
#include "engine/window/motion_smoother.h"
#include "engine/window/scene_shaders.h"

namespace engine {

SceneRenderer::~SceneRenderer() {
    const gl::Api& g = gl::api();
    if (!g.DeleteBuffers) return;
    if (instanceBuffer_) g.DeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_) g.DeleteVertexArrays(1, &emptyVao_);
}

bool SceneRenderer::init() {
    if (!meshShader_.build("mesh", gl::kMeshVertexShader, gl::kMeshFragmentShader)) return false;
    if (!skyShader_.build("sky", gl::kSkyVertexShader, gl::kSkyFragmentShader)) return false;
    const gl::Api& g = gl::api();
    g.GenBuffers(1, &instanceBuffer_);
    // The core profile refuses to draw without a bound vertex array, even when a draw reads no
    // attributes; the sky uses this one.
    g.GenVertexArrays(1, &emptyVao_);
    return true;
}

void SceneRenderer::prepare(const MotionSmoother& motion) {
    const auto& renderers = MeshRenderer::all();
    items_.clear();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        MeshRenderer* r = renderers[i];
        // The position in the renderer list is kept so that the loops below can get back from a
        // sorted item to its renderer.
        if (r->mesh && r->material && r->isActiveAndEnabled()) items_.push_back({r->mesh.get(), r->material.get(), i});
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // Pointer order means nothing in itself; it only brings equal mesh and material pairs
        // together so that they can share a draw call.
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.material < b.material;
    });
    instances_.clear();
    instanceMeshes_.clear();
    batches_.clear();
    // Each pass takes one group of equal pairs. Items (M, A), (M, A), (M, B) give a batch of 2
    // instances starting at 0 and a batch of 1 starting at 2.
    for (std::size_t i = 0; i < items_.size();) {
        std::size_t j = i;
        MeshRenderer* first = renderers[items_[i].renderer];
        // Null for an empty or broken mesh. Its group then adds no instances and no batch, but is
        // still stepped over.
        const gl::GpuMesh* gpu = meshes_.get(first->mesh);
        std::size_t start = instances_.size();
        for (; j < items_.size() && items_[j].mesh == items_[i].mesh && items_[j].material == items_[i].material; ++j)
            if (gpu) {
                instances_.push_back(motion.drawMatrix(*renderers[items_[j].renderer]));
                // Kept parallel to instances_, so addDamage() can find the mesh belonging to a
                // matrix.
                instanceMeshes_.push_back(items_[j].mesh);
            }
        // Alpha just below one still counts as opaque, so rounding does not push a solid material
        // into the blended pass.
        if (gpu) batches_.push_back({gpu, items_[i].material, start, j - i, items_[i].material->color.a < 0.999f});
        i = j;
    }

    const gl::Api& g = gl::api();
    g.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = instances_.size() * sizeof(Mat4);
    if (instances_.size() > instanceCapacity_) {
        // Grows by half with a floor of 256: 300 instances reserve 450. The old contents are lost,
        // which is harmless because all matrices are uploaded next.
        instanceCapacity_ = std::max<std::size_t>(instances_.size() * 3 / 2, 256);
        g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Mat4)), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) g.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

void SceneRenderer::sign(FrameSignature& signature) const {
    signSetting(signature);
    // These are the matrices as drawn, smoothing included, so an object gliding between two
    // physics steps changes the signature.
    signature.addBytes(instances_.data(), instances_.size() * sizeof(Mat4));
}

// Signs what affects the picture apart from the instance matrices. addDamage() can localise a
// moved matrix but not a change in here, so a new input to drawing belongs in this list, or
// partial redraws would miss it.
void SceneRenderer::signSetting(FrameSignature& signature) const {
    for (Camera* camera : Camera::allByDepth()) {
        signature.add(camera->fieldOfView);
        signature.add(camera->nearClip);
        signature.add(camera->farClip);
        signature.add(camera->clear);
        signature.add(camera->clearColor);
        signature.add(camera->depth);
        signature.add(camera->viewport);
        signature.add(camera->worldToCamera());
    }
    if (const Light* sun = Light::mainDirectional()) {
        signature.add(sun->direction());
        signature.add(sun->color);
        signature.add(sun->intensity);
    }
    signature.add(RenderSettings::ambientLight);
    signature.add(RenderSettings::fog);
    signature.add(RenderSettings::fogColor);
    signature.add(RenderSettings::fogStart);
    signature.add(RenderSettings::fogEnd);
    if (const SkyMaterial* sky = RenderSettings::sky.get()) signature.add(*sky);
    for (const Item& item : items_) {
        signature.add(item.mesh);
        // The pointer stays the same when a mesh is edited in place; the revision shows the edit.
        // Textures are handled the same way below.
        signature.add(item.mesh->revision());
    }
    for (const Batch& b : batches_) {
        const Material& m = *b.material;
        signature.add(b.material);
        signature.add(m.color);
        signature.add(m.emissive);
        signature.add(m.unlit);
        signature.add(m.texture.get());
        if (m.texture) signature.add(m.texture->revision());
        // The count ties instances to materials: one object switching between two existing batches
        // changes it even though the total stays equal.
        signature.add(b.count);
    }
}

void SceneRenderer::keepAsShown() {
    shownInstances_ = instances_;
    // Emptied first, because signSetting() adds to what is already there.
    shownSetting_.clear();
    signSetting(shownSetting_);
}

// False means the changes cannot be confined and the whole frame must be drawn. Rectangles may
// already have been added by then, so the caller should not rely on `damage` after a false result.
bool SceneRenderer::addDamage(DamageRegion& damage, int width, int height) const {
    if (instances_.size() != shownInstances_.size()) return false;
    FrameSignature setting;
    signSetting(setting);
    if (!(setting == shownSetting_)) return false;
    // Equal settings mean the same meshes and batches in the same order, so matrices can be paired
    // by index. Should two like instances trade places, both pairs differ and both places are
    // damaged.
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        if (std::memcmp(&instances_[i], &shownInstances_[i], sizeof(Mat4)) == 0) continue;
        const Mesh& mesh = *instanceMeshes_[i];
        // The old place needs redrawing to uncover what was behind the object, the new one to show
        // it.
        if (!addPlace(damage, mesh, shownInstances_[i], width, height) || !addPlace(damage, mesh, instances_[i], width, height))
            return false;
    }
    return true;
}

// The screen rectangle of the mesh's bounding box under `model`, seen by every camera.
bool SceneRenderer::addPlace(DamageRegion& damage, const Mesh& mesh, const Mat4& model, int width, int height) const {
    const Bounds b = mesh.bounds();
    for (Camera* camera : Camera::allByDepth()) {
        const Rect& v = camera->viewport;
        const float aspect = camera->aspectFor(width, height);
        const Mat4 vp = camera->projection(aspect) * camera->worldToCamera();
        const float* m = vp.m;
        // Inverted extremes, so that the first corner sets all four.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of `corner` choose min or max per axis: 5 is binary 101, giving max
            // x, min y, max z.
            const Vec3 local{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z};
            const Vec3 p = model.transformPoint(local);
            // Matrices are stored by column, so elements 3, 7, 11 and 15 form the row that yields
            // clip w. The negated comparison below also rejects NaN.
            const float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
            if (!(cw > 1e-4f)) return false;  // at or behind the eye: no bounded place on screen
            const float cx = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / cw;
            const float cy = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / cw;
            // From -1..1 to the viewport, then to pixels. With width 800 and a viewport at x 0.5
            // of width 0.5, cx 0 gives (0.5 + 0.25) * 800 = 600. The y line also flips, since
            // viewports count from the bottom and damage from the top.
            const float px = (v.x + (cx * 0.5f + 0.5f) * v.width) * static_cast<float>(width);
            const float py = (1 - (v.y + (cy * 0.5f + 0.5f) * v.height)) * static_cast<float>(height);
            x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
        }
        damage.add(x0, y0, x1, y1);
    }
    return true;
}

void SceneRenderer::render(int width, int height, const MotionSmoother& motion) {
    prepare(motion);
    submit(width, height);
}

void SceneRenderer::submit(int width, int height, const PixelRect* clip) {
    // Restarted on each call, so after several clipped calls the count covers only the last one.
    drawCalls_ = 0;
    for (Camera* camera : Camera::allByDepth()) drawCamera(*camera, width, height, clip);
}

void SceneRenderer::drawCamera(Camera& camera, int width, int height, const PixelRect* clip) {
    const gl::Api& g = gl::api();
    const Rect& v = camera.viewport;
    auto px = [](float f, int size) { return static_cast<GLint>(std::lround(f * static_cast<float>(size))); };
    GLint x = px(v.x, width), y = px(v.y, height), w = px(v.width, width), h = px(v.height, height);
    if (w <= 0 || h <= 0) return;
    g.Viewport(x, y, w, h);
    g.Enable(GL_SCISSOR_TEST);
    // GL's scissor has y up.
    const GLint cx = clip ? clip->x : 0, cy = clip ? height - clip->y - clip->height : 0;
    const GLint cw = clip ? clip->width : width, ch = clip ? clip->height : height;
    // Clearing ignores the GL viewport and obeys the scissor, so the scissor is set to where
    // viewport and clip overlap. A viewport from 400 to 800 and a clip from 300 to 500 leave sx
    // 400 and sw 100.
    const GLint sx = std::max(x, cx), sy = std::max(y, cy);
    const GLint sw = std::min(x + w, cx + cw) - sx, sh = std::min(y + h, cy + ch) - sy;
    if (sw <= 0 || sh <= 0) {
        g.Disable(GL_SCISSOR_TEST);
        return;
    }
    g.Scissor(sx, sy, sw, sh);
    // Depth clears obey the depth mask, so writes must be on before the clears below.
    g.DepthMask(GL_TRUE);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    switch (camera.clear) {
        case CameraClear::SolidColor:
            g.ClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1);
            g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Sky:
            // Colour is left alone because drawSky() fills it.
            g.Clear(GL_DEPTH_BUFFER_BIT);
            drawSky(camera, aspect);
            break;
        case CameraClear::DepthOnly: g.Clear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }
    // The viewport already bounds the meshes, so from here only the clip, if there is one, needs
    // the scissor.
    if (clip) g.Scissor(cx, cy, cw, ch);
    else g.Disable(GL_SCISSOR_TEST);

    meshShader_.use();
    Mat4 viewProjection = camera.projection(aspect) * camera.worldToCamera();
    g.UniformMatrix4fv(meshShader_.uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    Vec3 eye = camera.transform().position();
    g.Uniform3f(meshShader_.uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    Light* sun = Light::mainDirectional();
    // Without a sun the direction is only a valid placeholder; the light colour sent is black.
    Vec3 dir = sun ? sun->direction().normalized() : Vec3{0, -1, 0};
    Color lc = sun ? sun->color : Color{0, 0, 0, 1};
    float li = sun ? sun->intensity : 0;
    g.Uniform3f(meshShader_.uniform("uLightDirection"), dir.x, dir.y, dir.z);
    g.Uniform3f(meshShader_.uniform("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
    const Color& a = RenderSettings::ambientLight;
    g.Uniform3f(meshShader_.uniform("uAmbient"), a.r, a.g, a.b);
    const Color& f = RenderSettings::fogColor;
    g.Uniform4f(meshShader_.uniform("uFog"), f.r, f.g, f.b, RenderSettings::fog ? 1.0f : 0.0f);
    g.Uniform2f(meshShader_.uniform("uFogRange"), RenderSettings::fogStart, RenderSettings::fogEnd);
    g.Uniform1i(meshShader_.uniform("uTexture"), 0);
    g.ActiveTexture(GL_TEXTURE0);

    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LESS);
    g.Enable(GL_CULL_FACE);
    g.FrontFace(GL_CW);  // left-handed world: fronts wind clockwise on screen
    g.CullFace(GL_BACK);
    g.Disable(GL_BLEND);
    drawBatches(false);
    g.Enable(GL_BLEND);
    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones in front, but do not write depth, so
    // they cannot hide one another.
    g.DepthMask(GL_FALSE);
    drawBatches(true);
    // Depth writes go back on and the tests off, leaving a known state for the next camera or
    // pass.
    g.DepthMask(GL_TRUE);
    g.Disable(GL_CULL_FACE);
    g.Disable(GL_DEPTH_TEST);
    g.Disable(GL_SCISSOR_TEST);
    g.BindVertexArray(0);
}

void SceneRenderer::drawSky(Camera& camera, float aspect) {
    const gl::Api& g = gl::api();
    const auto& sky = RenderSettings::sky;
    // With no sky set, the background takes the fog colour, within the scissor set by the caller.
    if (!sky) {
        const Color& f = RenderSettings::fogColor;
        g.ClearColor(f.r, f.g, f.b, 1);
        g.Clear(GL_COLOR_BUFFER_BIT);
        return;
    }
    skyShader_.use();
    const Transform& t = camera.transform();
    Vec3 fw = t.forward(), rt = t.right(), up = t.up();
    // Half extents of the view at distance one. A 60 degree field of view gives tan 30 = 0.577
    // vertically, and aspect 2 makes that 1.155 horizontally.
    float tanY = std::tan(camera.fieldOfView * kDegToRad * 0.5f);
    g.Uniform3f(skyShader_.uniform("uForward"), fw.x, fw.y, fw.z);
    g.Uniform3f(skyShader_.uniform("uRight"), rt.x, rt.y, rt.z);
    g.Uniform3f(skyShader_.uniform("uUp"), up.x, up.y, up.z);
    g.Uniform2f(skyShader_.uniform("uTanHalf"), tanY * aspect, tanY);
    g.Uniform3f(skyShader_.uniform("uTop"), sky->top.r, sky->top.g, sky->top.b);
    g.Uniform3f(skyShader_.uniform("uHorizon"), sky->horizon.r, sky->horizon.g, sky->horizon.b);
    g.Uniform3f(skyShader_.uniform("uBottom"), sky->bottom.r, sky->bottom.g, sky->bottom.b);
    // Exponents of 0.01 or less, zero and negative ones included, are replaced by 1.
    g.Uniform1f(skyShader_.uniform("uExponent"), sky->exponent > 0.01f ? sky->exponent : 1.0f);
    // Turning the test off also stops depth writes, so the sky leaves the freshly cleared depth as
    // it is and meshes draw over it.
    g.Disable(GL_DEPTH_TEST);
    g.Disable(GL_BLEND);
    g.BindVertexArray(emptyVao_);
    g.DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

void SceneRenderer::drawBatches(bool transparent) {
    const gl::Api& g = gl::api();
    const GLint color = meshShader_.uniform("uColor"), emissive = meshShader_.uniform("uEmissive"), unlit = meshShader_.uniform("uUnlit");
    // Material uniforms are sent only when the material differs from the previous batch's.
    // Starting at null makes the first batch of each pass send its own.
    const Material* bound = nullptr;
    for (const Batch& b : batches_) {
        if (b.transparent != transparent) continue;
        if (b.material != bound) {
            const Material& m = *b.material;
            g.Uniform4f(color, m.color.r, m.color.g, m.color.b, m.color.a);
            g.Uniform3f(emissive, m.emissive.r, m.emissive.g, m.emissive.b);
            g.Uniform1i(unlit, m.unlit ? 1 : 0);
            g.BindTexture(GL_TEXTURE_2D, textures_.get(m.texture));
            bound = b.material;
        }
        g.BindVertexArray(b.gpu->vao);
        // Attribute pointers record the buffer bound at the time, so the instance buffer must be
        // bound before them.
        g.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // OpenGL 3.3 has no base instance for draws, so the four matrix columns are pointed at the
        // batch's first matrix instead. For a batch starting at instance 2, column 1 begins at 2 *
        // 64 + 16 = 144 bytes.
        for (GLuint c = 0; c < 4; ++c)
            g.VertexAttribPointer(gl::MeshCache::kInstanceSlot + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                  gl::offset(b.first * sizeof(Mat4) + c * 4 * sizeof(float)));
        g.DrawElementsInstanced(GL_TRIANGLES, b.gpu->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
}

}  // namespace engine
