#pragma once
// A vertically scrolling list. The ScrollRect's own rect is the viewport (its children are clipped
// to it, for drawing and for hits); `content` is a child laid out from the viewport's top edge
// (anchors (0,1)-(1,1), pivot (0.5,1)) whose height is the list's height. Dragging moves the
// content with the pointer, clamped so the content never leaves a gap at either end.
// verticalNormalizedPosition: 1 shows the top of the content, 0 the bottom.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace engine {

class ScrollRect : public Selectable {
public:
    ScrollRect();

    Ref<RectTransform> content;
    bool vertical = true;
    MulticastEvent<float> onValueChanged;  // the normalized position, after a scroll

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float t);
    // Moves the content up by `canvasUnits` (positive shows what is further down), clamped.
    void scrollBy(float canvasUnits);
    // How far the content can move: its height minus the viewport's (0 when it fits).
    float scrollRange() const;

protected:
    void pointerPressed(Vec2 canvasPoint) override { lastY_ = canvasPoint.y; }
    void pointerDragged(Vec2 canvasPoint) override;
    bool handlesDrag() const override { return true; }

private:
    float offset() const;
    void setOffset(float offset);
    float lastY_ = 0;
};

}  // namespace engine
