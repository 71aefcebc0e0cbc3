/*
 * Computes matching screen and texture rectangles; both must be cut by the same fill fraction, or
 * the sprite would be squeezed instead of revealed.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine {

Image::Image(std::shared_ptr<Sprite> sprite_, Color color_) : sprite(std::move(sprite_)) { color = color_; }

Rect Image::contentRect(const Rect& r) const {
    Rect out = r;
    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && r.width > 0 && r.height > 0) {
        const float aspect = sprite->rect.width / sprite->rect.height;
        // A rect wider than the sprite keeps its height: a square sprite in 200 x 100 becomes 100
        // x 100, moved right by 50.
        if (r.width / r.height > aspect) {
            out.width = r.height * aspect;
            out.x = r.x + (r.width - out.width) * 0.5f;
        } else {
            out.height = r.width / aspect;
            out.y = r.y + (r.height - out.height) * 0.5f;
        }
    }
    // Runs after the fitting, so the fraction applies to the fitted width: 0.25 of 100 shows 25.
    if (type == Type::FilledHorizontal) out.width *= std::clamp(fillAmount, 0.0f, 1.0f);
    return out;
}

Rect Image::contentUv() const {
    Rect uv{0, 0, 1, 1};
    if (sprite && sprite->texture && sprite->texture->width() > 0 && sprite->texture->height() > 0) {
        const float tw = static_cast<float>(sprite->texture->width());
        const float th = static_cast<float>(sprite->texture->height());
        uv = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
    }
    if (type == Type::FilledHorizontal) uv.width *= std::clamp(fillAmount, 0.0f, 1.0f);
    return uv;
}

}  // namespace engine
