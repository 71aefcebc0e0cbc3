/*
 * Works out colour and placement on demand from the object's ancestors, so nothing needs
 * refreshing when a group, tint or parent changes.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Graphic::drawColor() const {
    Color c = color * tint;
    // Groups fade alpha only; red, green and blue are left unscaled.
    c.a *= CanvasGroup::alphaAt(object());
    return c;
}

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return object().getComponentInParent<Canvas>(); }

}  // namespace engine
