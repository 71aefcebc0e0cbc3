/*
 * Turns a sky name into gradient, fog and light values and installs them in the global render
 * settings. look() picks one set of constants and builds a fresh CourseSkyLook from it; apply()
 * calls look() and copies out the sky, fog and ambient light. The sun's colour, intensity and
 * pitch travel back only in the returned value, since nothing here touches a light.
 */
#include "gameplay/course/course_sky.h"

#include "engine/render/render_settings.h"

namespace {

CourseSkyLook makeLook(engine::SkyMaterial gradient, engine::Color fog, float fogStart, float fogEnd,
                       engine::Color ambient, engine::Color sun, float intensity, float pitch) {
    CourseSkyLook look;
    look.sky = std::make_shared<engine::SkyMaterial>(gradient);
    look.fogColor = fog;
    look.fogStart = fogStart;
    look.fogEnd = fogEnd;
    look.ambient = ambient;
    look.sunColor = sun;
    look.sunIntensity = intensity;
    look.sunPitch = pitch;
    return look;
}

}  // namespace

const std::vector<std::string>& CourseSky::names() {
    // Kept in step with look() by hand: a name added here without a branch there would show the
    // day sky.
    static const std::vector<std::string> kNames{"day", "sunset", "dusk", "overcast"};
    return kNames;
}

CourseSkyLook CourseSky::look(std::string_view name) {
    if (name == "sunset")
        return makeLook({{0.25f, 0.30f, 0.62f, 1}, {0.98f, 0.60f, 0.32f, 1}, {0.40f, 0.25f, 0.20f, 1}, 1.6f},
                        {0.90f, 0.62f, 0.45f, 1}, 150, 900, {0.42f, 0.34f, 0.32f, 1}, {1.0f, 0.72f, 0.45f, 1},
                        0.95f, 12);
    if (name == "dusk")
        return makeLook({{0.05f, 0.06f, 0.20f, 1}, {0.38f, 0.30f, 0.52f, 1}, {0.10f, 0.09f, 0.12f, 1}, 1.3f},
                        {0.22f, 0.20f, 0.32f, 1}, 100, 700, {0.22f, 0.22f, 0.32f, 1}, {0.62f, 0.62f, 0.85f, 1},
                        0.6f, 25);
    if (name == "overcast")
        return makeLook({{0.55f, 0.58f, 0.62f, 1}, {0.78f, 0.79f, 0.80f, 1}, {0.40f, 0.40f, 0.40f, 1}, 1.0f},
                        {0.72f, 0.73f, 0.75f, 1}, 60, 500, {0.50f, 0.50f, 0.52f, 1}, {0.85f, 0.85f, 0.88f, 1},
                        0.55f, 60);
    // Reached by "day" as well as by unknown or empty names, so look() has no failure result.
    return makeLook({{0.22f, 0.45f, 0.85f, 1}, {0.75f, 0.86f, 0.97f, 1}, {0.36f, 0.34f, 0.30f, 1}, 1.0f},
                    {0.75f, 0.85f, 0.95f, 1}, 250, 1200, {0.38f, 0.40f, 0.45f, 1}, {1.0f, 0.96f, 0.88f, 1}, 1.0f,
                    50);
}

CourseSkyLook CourseSky::apply(std::string_view name) {
    CourseSkyLook l = look(name);
    engine::RenderSettings::sky = l.sky;
    // Fog goes on for every look, and the previous settings are not kept for restoring.
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = l.fogColor;
    engine::RenderSettings::fogStart = l.fogStart;
    engine::RenderSettings::fogEnd = l.fogEnd;
    engine::RenderSettings::ambientLight = l.ambient;
    return l;
}
