#pragma once
// Surface look shared between renderers: a base colour (tinting the texture when there is one) and
// an emissive colour added after lighting.
#include <memory>
#include <string>

#include "engine/image/texture.h"

namespace engine {

class Material {
public:
    std::string name;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;
    Color emissive{0, 0, 0, 1};
    // Lighting and fog are skipped (markers, skyboxes, overlays).
    bool unlit = false;

    static std::shared_ptr<Material> create(Color color, std::string name = {});
};

}  // namespace engine
