#pragma once
// A vertical three-colour gradient drawn behind everything by cameras that clear to the sky.
#include "engine/image/texture.h"

namespace engine {

struct SkyMaterial {
    Color top{0.23f, 0.45f, 0.80f, 1};
    Color horizon{0.78f, 0.86f, 0.95f, 1};
    Color bottom{0.36f, 0.34f, 0.30f, 1};
    float exponent = 1.0f;  // > 1 keeps the horizon colour in a thinner band
};

}  // namespace engine
