#pragma once
// A directional light shining along its object's forward axis.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/image/texture.h"

namespace engine {

enum class LightType { Directional };

class Light : public Component {
public:
    Light() { setTicks(0); }
    ~Light() override;

    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1.0f;

    Vec3 direction() const;  // world direction the light travels
    // The brightest enabled directional light; nullptr when there is none.
    static Light* mainDirectional();
    static const std::vector<Light*>& all();

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
