#pragma once
// A texture drawn directly (a downloaded picture, a render target), with a sub-rect of it.
#include <memory>

#include "engine/image/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    RawImage() = default;
    explicit RawImage(std::shared_ptr<Texture> texture_) : texture(std::move(texture_)) {}

    std::shared_ptr<Texture> texture;  // none: a plain colour rectangle
    // Normalized texture coordinates of the part shown, origin top-left (texture rows top first).
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
