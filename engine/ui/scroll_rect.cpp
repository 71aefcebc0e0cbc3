#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace engine {

ScrollRect::ScrollRect() { setTicks(0); }

float ScrollRect::scrollRange() const {
    RectTransform* c = content.get();
    RectTransform* viewport = rectTransform();
    if (!c || !viewport) return 0;
    return std::max(0.0f, c->rect().height - viewport->rect().height);
}

// The content hangs from the viewport's top edge; moving it up by `offset` scrolls down.
float ScrollRect::offset() const {
    RectTransform* c = content.get();
    return c ? c->anchoredPosition.y : 0;
}

void ScrollRect::setOffset(float o) {
    RectTransform* c = content.get();
    if (!c) return;
    const float clamped = std::clamp(o, 0.0f, scrollRange());
    if (clamped == c->anchoredPosition.y) return;
    c->anchoredPosition.y = clamped;
    onValueChanged.invoke(verticalNormalizedPosition());
}

float ScrollRect::verticalNormalizedPosition() const {
    const float range = scrollRange();
    return range <= 0 ? 1.0f : 1.0f - std::clamp(offset(), 0.0f, range) / range;
}

void ScrollRect::setVerticalNormalizedPosition(float t) { setOffset((1.0f - std::clamp(t, 0.0f, 1.0f)) * scrollRange()); }

void ScrollRect::scrollBy(float units) {
    if (vertical) setOffset(offset() + units);
}

void ScrollRect::pointerDragged(Vec2 canvasPoint) {
    // Content follows the finger: dragging up shows what is further down.
    scrollBy(canvasPoint.y - lastY_);
    lastY_ = canvasPoint.y;
}

}  // namespace engine
