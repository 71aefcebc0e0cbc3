#pragma once
// Every graphic to draw this frame, in drawing order (first drawn first): canvases in drawing
// order, each tree depth first with a parent before its children and later siblings over earlier
// ones. Only active, enabled graphics under active, enabled canvases are listed. Hit-testing walks
// the same list from the end, so what is drawn on top is what is hit.
//
// The windowed renderer draws each item's `rect` (canvas units, origin bottom-left, y up) mapped to
// pixels with item.canvas->canvasToScreen, in item.color, cut to `clip` when `clipped`; it picks the
// content from the graphic's type (Image: contentRect / contentUv, RawImage, Text).
#include <vector>

#include "engine/image/texture.h"

namespace engine {

class Canvas;
class Graphic;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Rect rect;            // the graphic's canvasRect
    Color color;          // graphic.drawColor(), CanvasGroup alpha included
    bool clipped = false;  // inside a ScrollRect viewport
    Rect clip;             // canvas units, when clipped
    bool raycastable = false;  // raycastTarget and no CanvasGroup above switches hits off
};

class UiDrawList {
public:
    static std::vector<UiDrawItem> collect();
};

}  // namespace engine
