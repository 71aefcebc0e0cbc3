#pragma once
// Scene-wide lighting: ambient light, linear distance fog and the sky. A scene sets them when it
// loads; reset() brings back the defaults.
#include <memory>

#include "engine/image/texture.h"
#include "engine/render/sky_material.h"

namespace engine {

class RenderSettings {
public:
    static Color ambientLight;
    static bool fog;
    static Color fogColor;
    static float fogStart;
    static float fogEnd;
    static std::shared_ptr<SkyMaterial> sky;  // nullptr: cameras set to the sky clear to fogColor
    static void reset();
};

}  // namespace engine
