/*
 * Builds a shared Sprite from a texture, rectangle, pivot and scale, taking over the passed
 * texture pointer and storing the other values as given.
 */
#include "engine/image/texture.h"

#include <utility>

namespace engine {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, float pivotX, float pivotY, float pixelsPerUnit)
{
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivotX = pivotX;
    sprite->pivotY = pivotY;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

}  // namespace engine
