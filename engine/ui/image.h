#pragma once
// A sprite, or a plain colour rectangle when there is no sprite. Drawn as color x sprite texel.
#include <memory>

#include "engine/image/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, FilledHorizontal };

    Image() = default;
    explicit Image(std::shared_ptr<Sprite> sprite, Color color = {1, 1, 1, 1});

    std::shared_ptr<Sprite> sprite;  // none: a plain colour rectangle
    bool preserveAspect = false;
    Type type = Type::Simple;
    float fillAmount = 1.0f;  // FilledHorizontal: the part shown from the left edge, 0..1

    // What the renderer draws, given the graphic's canvasRect: the visible part of the rect
    // (aspect fitted and centred when preserveAspect; cut from the left for fills) and the
    // matching part of the sprite in normalized texture coordinates (origin top-left, as the
    // texture rows are stored; the sprite's rect is read the same way, y counting from the top
    // row). Hits still use the whole rect.
    Rect contentRect(const Rect& canvasRect) const;
    Rect contentUv() const;
};

}  // namespace engine
