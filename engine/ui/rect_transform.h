#pragma once
// The 2D placement of a UI object inside its parent's rect. Every UI object has one (the builders
// in ui_builders.h add it). The parent rect is the nearest ancestor's RectTransform; an object
// carrying a Canvas is a root and covers the whole canvas, whatever its own values say.
//
// Layout rule, per axis, in the parent's units with the origin at the parent's bottom-left:
//   anchor span   = (anchorMax - anchorMin) * parentSize
//   size          = anchor span + sizeDelta
//   pivot point   = anchorMin * parentSize + anchor span * pivot + anchoredPosition
//   rect origin   = pivot point - size * pivot
// The object's transform localScale (x, y) then scales the rect around the pivot point and scales
// the whole subtree with it. The transform's position and rotation are not used by the UI.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/image/texture.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    RectTransform();
    explicit RectTransform(const ui::Layout& layout);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void apply(const ui::Layout& layout);
    ui::Layout layout() const;

    // Unscaled rect relative to the parent rect's bottom-left corner, in canvas units.
    Rect rect() const;
    // Where it is on its canvas (reference units, origin bottom-left, y up), every scale applied.
    Rect canvasRect() const;
    Vec2 canvasCenter() const;
    // The canvas this object is drawn on: the nearest Canvas at or above it (nullptr if none).
    Canvas* canvas() const;
    // The RectTransform the layout is relative to (nullptr for a root or a canvas object).
    RectTransform* parentRect() const;

    // Adds a RectTransform with `layout` to `object`, or re-lays the one it already has.
    static RectTransform* add(SceneObject& object, const ui::Layout& layout = ui::Layout::fill());

private:
    // Maps a point in this object's own unscaled units (origin its bottom-left) to canvas units.
    struct Mapping {
        float offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
    };
    Mapping mappingToCanvas() const;
};

}  // namespace engine
