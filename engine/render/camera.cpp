/*
 * Supplies the renderer's view of the scene. Cameras enter a shared registry when enabled, and the
 * static lookups search it. The matrix methods build on each other: worldToScreenPoint() combines
 * the view matrix with a projection whose aspect comes from the viewport.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/render_registry.h"

namespace engine {

// Removes the camera here too, so the registry keeps no pointer to a destroyed one.
Camera::~Camera() { RenderRegistry<Camera>::remove(this); }
void Camera::onEnable() { RenderRegistry<Camera>::add(this); }
void Camera::onDisable() { RenderRegistry<Camera>::remove(this); }

Camera* Camera::main() {
    for (Camera* c : RenderRegistry<Camera>::all())
        if (c->isActiveAndEnabled() && c->object().compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allByDepth() {
    std::vector<Camera*> out;
    for (Camera* c : RenderRegistry<Camera>::all())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Mat4 Camera::worldToCamera() const {
    const Transform& t = transform();
    // Uses unit scale so that a scaled object does not distort the view.
    return Mat4::trs(t.position(), t.rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projection(float aspect) const {
    return Mat4::perspective(fieldOfView, aspect, nearClip, farClip);
}

float Camera::aspectFor(int screenWidth, int screenHeight) const {
    float w = static_cast<float>(screenWidth) * viewport.width, h = static_cast<float>(screenHeight) * viewport.height;
    return h > 0 ? w / h : 1.0f;
}

Vec3 Camera::worldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const {
    Mat4 vp = projection(aspectFor(screenWidth, screenHeight)) * worldToCamera();
    const float* m = vp.m;
    float cx = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
    float cy = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
    float cw = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
    // Avoids dividing by zero for points in the camera's plane; the returned z keeps the true
    // value.
    float w = std::abs(cw) < 1e-6f ? 1e-6f : cw;
    float sx = static_cast<float>(screenWidth), sy = static_cast<float>(screenHeight);
    float px = (viewport.x + (cx / w * 0.5f + 0.5f) * viewport.width) * sx;
    // The leading 1 - turns the viewport's bottom-left origin into pixels counted from the top.
    float py = (1 - (viewport.y + (cy / w * 0.5f + 0.5f) * viewport.height)) * sy;
    return {px, py, cw};
}

}  // namespace engine
