/*
 * Resolves anchors and scales into canvas coordinates by recursing up the parent chain. rect()
 * gives the unscaled layout inside the parent, mappingToCanvas() folds in each level's origin and
 * scale, and canvasRect() joins the two. Results are not cached, so edits show at the next call,
 * but each query costs more the deeper the object sits.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine {

RectTransform::RectTransform() { setTicks(0); }

RectTransform::RectTransform(const ui::Layout& l) : RectTransform() { apply(l); }

void RectTransform::apply(const ui::Layout& l) {
    anchorMin = l.anchorMin;
    anchorMax = l.anchorMax;
    pivot = l.pivot;
    anchoredPosition = l.anchoredPosition;
    sizeDelta = l.sizeDelta;
}

ui::Layout RectTransform::layout() const {
    ui::Layout l;
    l.anchorMin = anchorMin;
    l.anchorMax = anchorMax;
    l.pivot = pivot;
    l.anchoredPosition = anchoredPosition;
    l.sizeDelta = sizeDelta;
    return l;
}

Canvas* RectTransform::canvas() const { return object().getComponentInParent<Canvas>(); }

RectTransform* RectTransform::parentRect() const {
    if (object().getComponent<Canvas>()) return nullptr;
    for (SceneObject* o = object().parent(); o; o = o->parent())
        if (auto* rt = o->getComponent<RectTransform>()) return rt;
    return nullptr;
}

Rect RectTransform::rect() const {
    if (Canvas* own = object().getComponent<Canvas>()) {
        Vec2 s = own->size();
        return {0, 0, s.x, s.y};
    }
    Vec2 parentSize;
    if (RectTransform* p = parentRect()) {
        Rect pr = p->rect();
        parentSize = {pr.width, pr.height};
    } else if (Canvas* c = canvas()) {
        parentSize = c->size();
    } else {
        parentSize = Vec2{1280, 720} * (1.0f / Canvas::standardScaleFactor());
    }
    const float spanX = (anchorMax.x - anchorMin.x) * parentSize.x;
    const float spanY = (anchorMax.y - anchorMin.y) * parentSize.y;
    // With stretched anchors sizeDelta is a margin: a 400 wide parent, anchors 0 to 1, sizeDelta
    // -20 and pivot 0.5 give width 380, pivot point 200 and origin 10.
    const float w = spanX + sizeDelta.x;
    const float h = spanY + sizeDelta.y;
    const float px = anchorMin.x * parentSize.x + spanX * pivot.x + anchoredPosition.x;
    const float py = anchorMin.y * parentSize.y + spanY * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

RectTransform::Mapping RectTransform::mappingToCanvas() const {
    // A canvas object is the identity mapping, which ends the recursion and ignores the canvas's
    // own localScale.
    if (object().getComponent<Canvas>()) return {};
    Mapping parent;
    if (RectTransform* p = parentRect()) parent = p->mappingToCanvas();
    const Rect r = rect();
    const Vec3 s = transform().localScale();
    // The pivot point stays put under scaling; the rect's origin moves toward or away from it.
    const float originX = r.x + r.width * pivot.x * (1 - s.x);
    const float originY = r.y + r.height * pivot.y * (1 - s.y);
    Mapping m;
    m.offsetX = parent.offsetX + parent.scaleX * originX;
    m.offsetY = parent.offsetY + parent.scaleY * originY;
    m.scaleX = parent.scaleX * s.x;
    m.scaleY = parent.scaleY * s.y;
    return m;
}

Rect RectTransform::canvasRect() const {
    const Mapping m = mappingToCanvas();
    const Rect r = rect();
    const float x0 = m.offsetX, x1 = m.offsetX + m.scaleX * r.width;
    const float y0 = m.offsetY, y1 = m.offsetY + m.scaleY * r.height;
    // A negative scale mirrors the rect and swaps its edges; sorting them keeps width and height
    // non-negative for hit tests.
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) - std::min(x0, x1), std::max(y0, y1) - std::min(y0, y1)};
}

Vec2 RectTransform::canvasCenter() const {
    const Rect r = canvasRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

RectTransform* RectTransform::add(SceneObject& object, const ui::Layout& l) {
    RectTransform* rt = object.getComponent<RectTransform>();
    if (!rt) rt = object.addComponent<RectTransform>();
    rt->apply(l);
    return rt;
}

}  // namespace engine
