#pragma once
// How a UI object sits in its parent's rect: the five RectTransform values in one value type, with
// makers for the common cases so scenes read as a list of rects.
//
//   Layout{540, 300, 200, 80}                        x, y, width, height from the parent's bottom-left
//   Layout::centered(0, -100, 300, 80)               offset of the centre from the parent's centre
//   Layout::fill(16)                                 stretched over the parent, inset 16 on each side
//   Layout::anchored({1, 1}, {-20, -20}, {120, 60})  pinned to the top-right corner, 20 units inside
//   Layout::stretch({0, 1}, {1, 1}, {0, -80}, {0, 0}) a bar across the top, 80 high
#include "engine/core/math.h"
#include "engine/image/texture.h"

namespace engine::ui {

struct Layout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    Layout() = default;
    // A fixed rect in parent units, origin at the parent's bottom-left corner.
    Layout(float x, float y, float width, float height);
    Layout(const Rect& r) : Layout(r.x, r.y, r.width, r.height) {}  // NOLINT: implicit on purpose

    static Layout centered(float dx, float dy, float width, float height);
    static Layout fill(float inset = 0);
    // Anchored at one point of the parent (0..1 each way); the pivot defaults to that same point,
    // so a corner anchor with an inward offset keeps the object inside the parent.
    static Layout anchored(Vec2 anchor, Vec2 offset, Vec2 size);
    static Layout anchored(Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivot);
    // Edges follow the anchors; offsetMin / offsetMax move the bottom-left / top-right edges.
    static Layout stretch(Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin = {}, Vec2 offsetMax = {});
};

}  // namespace engine::ui
