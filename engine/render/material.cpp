/*
 * Builds a shared material from a colour and name, leaving it untextured and lit.
 */
#include "engine/render/material.h"

namespace engine {

std::shared_ptr<Material> Material::create(Color color, std::string name) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->name = std::move(name);
    return m;
}

}  // namespace engine
