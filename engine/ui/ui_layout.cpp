/*
 * Translates convenient ways of describing a rect into anchors, pivot, position and size, with the
 * size counted relative to the distance between the anchors.
 */
#include "engine/ui/ui_layout.h"

namespace engine::ui {

Layout::Layout(float x, float y, float width, float height)
    : anchorMin{0, 0}, anchorMax{0, 0}, pivot{0, 0}, anchoredPosition{x, y}, sizeDelta{width, height} {}

Layout Layout::centered(float dx, float dy, float width, float height) {
    Layout l;
    l.anchoredPosition = {dx, dy};
    l.sizeDelta = {width, height};
    return l;
}

Layout Layout::fill(float inset) { return stretch({0, 0}, {1, 1}, {inset, inset}, {-inset, -inset}); }

// The pivot equals the anchor, so for {1, 1} the offset runs from the parent's top-right corner to
// the element's own.
Layout Layout::anchored(Vec2 anchor, Vec2 offset, Vec2 size) { return anchored(anchor, offset, size, anchor); }

Layout Layout::anchored(Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivot) {
    Layout l;
    l.anchorMin = l.anchorMax = anchor;
    l.pivot = pivot;
    l.anchoredPosition = offset;
    l.sizeDelta = size;
    return l;
}

Layout Layout::stretch(Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    // With the pivot at the centre, the edge offsets become a size change and a centre shift.
    Layout l;
    l.anchorMin = anchorMin;
    l.anchorMax = anchorMax;
    l.pivot = {0.5f, 0.5f};
    // Offsets {0, -80} and {0, 0} give a height delta of 80 and a shift of -40.
    l.sizeDelta = offsetMax - offsetMin;
    l.anchoredPosition = (offsetMin + offsetMax) * 0.5f;
    return l;
}

}  // namespace engine::ui
