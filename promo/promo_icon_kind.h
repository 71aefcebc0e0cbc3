#pragma once
// The kinds of promoted-app icon, one row each: how the icon shows a picture, hands the next
// one to its child, and where it sits for the slide. A UI icon shows sprites in Image widgets and
// is placed by its anchored position; a 3D icon draws its texture on a mesh and is placed by its
// transform; an icon with neither only keeps the cache warm.
#include <memory>

#include "engine/core/math.h"
#include "engine/image/texture.h"

namespace engine {
class Mesh;
class SceneObject;
}  // namespace engine

struct PromoIconKind {
    // False for the icon that only caches its picture.
    bool showsPictures;
    // Hides the picture until one has loaded.
    void (*hidePicture)(engine::SceneObject& icon);
    // Shows the first picture; `quad` replaces a 3D icon's mesh when set.
    void (*showPicture)(engine::SceneObject& icon, const std::shared_ptr<engine::Texture>& texture,
                        const std::shared_ptr<engine::Sprite>& sprite, const std::shared_ptr<engine::Mesh>& quad);
    // Puts the next app's picture on `child` (may be null); the sprite made for it, or null when
    // this kind shows no sprites.
    std::shared_ptr<engine::Sprite> (*showNextPicture)(engine::SceneObject* child,
                                                       const std::shared_ptr<engine::Texture>& texture);
    // After the slide: the icon takes over the picture its child shows.
    void (*takeChildPicture)(engine::SceneObject& icon, engine::SceneObject* child);
    // The local position the slide moves (z always from the transform).
    engine::Vec3 (*position)(const engine::SceneObject& icon);
    void (*place)(engine::SceneObject& icon, engine::Vec3 position);
    // How far the icon slides to leave its place.
    float (*width)(const engine::SceneObject& icon);
};

// The kind of `icon`, from the components it carries.
const PromoIconKind& promoIconKindOf(const engine::SceneObject& icon);

// A sprite of the whole texture, centre pivot, 128 pixels per unit.
std::shared_ptr<engine::Sprite> wholePromoSprite(const std::shared_ptr<engine::Texture>& texture);
