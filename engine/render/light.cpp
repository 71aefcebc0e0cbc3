/*
 * Registers lights while they are enabled and picks the main directional one from that shared
 * list.
 */
#include "engine/render/light.h"

#include "engine/core/scene_object.h"
#include "engine/render/render_registry.h"

namespace engine {

Light::~Light() { RenderRegistry<Light>::remove(this); }
void Light::onEnable() { RenderRegistry<Light>::add(this); }
void Light::onDisable() { RenderRegistry<Light>::remove(this); }
const std::vector<Light*>& Light::all() { return RenderRegistry<Light>::all(); }

Vec3 Light::direction() const { return transform().forward(); }

Light* Light::mainDirectional() {
    Light* best = nullptr;
    // The strict comparison means that among equally bright lights the first in the registry wins;
    // with no match the result is null.
    for (Light* l : all())
        if (l->type == LightType::Directional && l->isActiveAndEnabled() && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

}  // namespace engine
