#pragma once
// A view into the scene. Enabled cameras draw in ascending depth; each clears first as its clear
// mode says.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/image/texture.h"

namespace engine {

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    Camera() { setTicks(0); }
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    CameraClear clear = CameraClear::SolidColor;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0;
    Rect viewport{0, 0, 1, 1};  // normalised, origin bottom-left

    // The first enabled camera on an active object tagged "MainCamera"; nullptr when there is none.
    static Camera* main();
    // Enabled cameras on active objects, sorted by depth (stable, so equal depths keep enabling order).
    static std::vector<Camera*> allByDepth();

    Mat4 worldToCamera() const;
    Mat4 projection(float aspect) const;
    // Aspect of the viewport on a screen of this size.
    float aspectFor(int screenWidth, int screenHeight) const;
    // A world point to pixels with y down from the top-left (z = distance in front; < 0 behind).
    Vec3 worldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const;

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
