/*
 * Chooses one of three constant function tables from the components an icon carries, so a caller
 * can show and slide pictures without knowing how the icon draws. The tables keep no state; the
 * picture lives in the components of the icon and its child. A UI icon puts the next picture on
 * the child first and takes over that same sprite after the slide, while the mesh table has no
 * child step.
 */
#include "promo/promo_icon_kind.h"

#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

using engine::Image;
using engine::SceneObject;
using engine::Vec3;
using SpritePtr = std::shared_ptr<engine::Sprite>;
using TexturePtr = std::shared_ptr<engine::Texture>;

constexpr float kPixelsPerUnit = 128;

Image* imageOf(const SceneObject* o) { return o ? o->getComponent<Image>() : nullptr; }

Vec3 transformPosition(const SceneObject& icon) { return icon.transform().localPosition(); }
void placeTransform(SceneObject& icon, Vec3 p) { icon.transform().setLocalPosition(p); }
// A 3D icon is a unit quad, as wide as its scale.
float scaleWidth(const SceneObject& icon) { return icon.transform().localScale().x; }
// The type of the table member picks the overload: one argument for hidePicture, two for
// takeChildPicture.
void noPicture(SceneObject&) {}
void noPicture(SceneObject&, SceneObject*) {}
SpritePtr noNextPicture(SceneObject*, const TexturePtr&) { return nullptr; }

const PromoIconKind kUiIcon{
    true,
    [](SceneObject& icon) {
        if (Image* i = imageOf(&icon)) i->setEnabled(false);
    },
    [](SceneObject& icon, const TexturePtr&, const SpritePtr& sprite, const std::shared_ptr<engine::Mesh>&) {
        if (Image* i = imageOf(&icon)) {
            i->sprite = sprite;
            i->setEnabled(true);
        }
    },
    [](SceneObject* child, const TexturePtr& texture) {
        // Made before the child is looked at, so the caller gets the sprite even when the child is
        // null or has no Image.
        SpritePtr sprite = wholePromoSprite(texture);
        if (Image* next = imageOf(child)) {
            next->sprite = sprite;
            next->setEnabled(true);
        }
        return sprite;
    },
    [](SceneObject& icon, SceneObject* child) {
        Image* i = imageOf(&icon);
        if (!i) return;
        // Without an Image on the child the icon keeps its old sprite, and is still switched on.
        if (Image* next = imageOf(child)) i->sprite = next->sprite;
        i->setEnabled(true);
    },
    [](const SceneObject& icon) {
        const Vec3 local = icon.transform().localPosition();
        const auto* rect = icon.getComponent<engine::RectTransform>();
        return rect ? Vec3{rect->anchoredPosition.x, rect->anchoredPosition.y, local.z} : local;
    },
    [](SceneObject& icon, Vec3 p) {
        auto* rect = icon.getComponent<engine::RectTransform>();
        if (!rect) return placeTransform(icon, p);
        rect->anchoredPosition = {p.x, p.y};
        // Read after the anchored position is set, so the new x and y are written back as they are
        // and only the depth changes.
        const Vec3 local = icon.transform().localPosition();
        if (local.z != p.z) icon.transform().setLocalPosition({local.x, local.y, p.z});
    },
    [](const SceneObject& icon) {
        const auto* rect = icon.getComponent<engine::RectTransform>();
        return rect ? rect->rect().width : 0.0f;
    },
};

const PromoIconKind kMeshIcon{
    true,
    noPicture,
    [](SceneObject& icon, const TexturePtr& texture, const SpritePtr&, const std::shared_ptr<engine::Mesh>& quad) {
        auto* renderer = icon.getComponent<engine::MeshRenderer>();
        if (!renderer) return;
        if (quad) renderer->mesh = quad;
        // A fresh material for this icon, so that others sharing its former one keep their
        // texture.
        auto material = engine::Material::create({1, 1, 1, 1}, "PromoIcon");
        material->texture = texture;
        material->unlit = true;
        renderer->material = std::move(material);
    },
    noNextPicture,
    noPicture,
    transformPosition,
    placeTransform,
    scaleWidth,
};

const PromoIconKind kCacheOnlyIcon{
    false, noPicture, [](SceneObject&, const TexturePtr&, const SpritePtr&, const std::shared_ptr<engine::Mesh>&) {},
    noNextPicture, noPicture, transformPosition, placeTransform, scaleWidth,
};

}  // namespace

const PromoIconKind& promoIconKindOf(const SceneObject& icon) {
    // A UI icon always has its rectangle; the mesh wins over an Image, as a 3D icon is drawn by it.
    if (icon.getComponent<engine::MeshRenderer>()) return kMeshIcon;
    // An Image without a RectTransform falls through to the cache-only kind.
    if (icon.getComponent<Image>() && icon.getComponent<engine::RectTransform>()) return kUiIcon;
    return kCacheOnlyIcon;
}

SpritePtr wholePromoSprite(const TexturePtr& texture) {
    // The texture must not be null. At 128 pixels per unit, one 256 by 128 pixels gives a sprite
    // of 2 by 1 units.
    return engine::Sprite::create(texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                                  0.5f, 0.5f, kPixelsPerUnit);
}
