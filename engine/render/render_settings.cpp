/*
 * Holds the scene-wide lighting values as statics with their defaults.
 */
#include "engine/render/render_settings.h"

namespace engine {

Color RenderSettings::ambientLight{0.35f, 0.37f, 0.42f, 1};
bool RenderSettings::fog = false;
Color RenderSettings::fogColor{0.70f, 0.78f, 0.86f, 1};
float RenderSettings::fogStart = 50.0f;
float RenderSettings::fogEnd = 300.0f;
std::shared_ptr<SkyMaterial> RenderSettings::sky = std::make_shared<SkyMaterial>();

// Repeats the initial values above, so change both together. The sky is a new object, which leaves
// edits made to the previous one behind.
void RenderSettings::reset() {
    ambientLight = {0.35f, 0.37f, 0.42f, 1};
    fog = false;
    fogColor = {0.70f, 0.78f, 0.86f, 1};
    fogStart = 50.0f;
    fogEnd = 300.0f;
    sky = std::make_shared<SkyMaterial>();
}

}  // namespace engine
