#pragma once
// The course skies: a gradient, fog and ambient light per name ("day", "sunset", "dusk",
// "overcast"), with the colour of the sun that goes with them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sky_material.h"

struct CourseSkyLook {
    std::shared_ptr<engine::SkyMaterial> sky;
    engine::Color fogColor;
    float fogStart = 0, fogEnd = 0;
    engine::Color ambient;
    engine::Color sunColor;
    float sunIntensity = 1;
    float sunPitch = 45;  // degrees below the horizon the sunlight travels
};

class CourseSky {
public:
    static const std::vector<std::string>& names();
    // The named look; "day" for an unknown name.
    static CourseSkyLook look(std::string_view name);
    // Puts the named look into RenderSettings and returns it.
    static CourseSkyLook apply(std::string_view name);
};
