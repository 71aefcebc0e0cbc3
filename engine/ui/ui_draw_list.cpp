/*
 * Flattens the canvases' object trees into one list of drawable items. visit() walks each tree
 * depth first, adding a node's own graphics before its children, and carries alpha, hit blocking
 * and the clip rect down with it. An inactive object ends the walk for its whole subtree.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

namespace {

struct Inherited {
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rects that do not overlap give zero width or height, not a negative size.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The inherited state is passed by value: what a node adds reaches its descendants but not its
// siblings. Group alphas multiply, so 0.5 inside 0.5 gives 0.25.
void visit(SceneObject& o, Canvas& canvas, Inherited in, std::vector<UiDrawItem>& out) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    for (CanvasGroup* g : o.getComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        in.alpha *= g->alpha;
        in.blocks = in.blocks && g->blocksRaycasts;
    }
    RectTransform* rt = o.getComponent<RectTransform>();
    if (rt) {
        for (Graphic* g : o.getComponents<Graphic>()) {
            if (!g->enabled()) continue;
            UiDrawItem item;
            item.graphic = g;
            item.canvas = &canvas;
            item.rect = rt->canvasRect();
            item.color = g->color * g->tint;
            item.color.a *= in.alpha;
            item.clipped = in.clipped;
            item.clip = in.clip;
            item.raycastable = g->raycastTarget && in.blocks;
            out.push_back(item);
        }
        if (auto* scroll = o.getComponent<ScrollRect>(); scroll && scroll->enabled()) {
            // Set after the node's own graphics were added, so the viewport image is not cut by
            // its own clip; nested viewports narrow the clip further.
            in.clip = in.clipped ? intersect(in.clip, rt->canvasRect()) : rt->canvasRect();
            in.clipped = true;
        }
    }
    for (int i = 0; i < o.childCount(); ++i) visit(*o.child(i), canvas, in, out);
}

}  // namespace

std::vector<UiDrawItem> UiDrawList::collect() {
    std::vector<UiDrawItem> out;
    for (Canvas* c : Canvas::inDrawOrder()) visit(c->object(), *c, Inherited{}, out);
    return out;
}

}  // namespace engine
