/*
 * Checks the UI as it is laid out now and returns one line of text per finding. A first pass over
 * the draw list reports texts that outgrow their rect or run off the screen, and collects what is
 * really visible of each item as a widget. The widgets are then compared in pairs for overlaps,
 * and the texts among them tested against the banner band. Selectables are looked up separately
 * for the band, because they need not draw anything themselves. Text sizes are compared in canvas
 * units, the rest in screen pixels.
 */
#include "engine/ui/layout_lint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/lies_over.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

namespace {

// Half a unit either way is rounding, not a fault.
constexpr float kSlack = 1.0f;

// Rects that do not meet give a width or height of 0, never a negative one.
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The shared area must exceed the slack both ways, so neighbours that merely touch along an edge
// do not count.
bool overlaps(const Rect& a, const Rect& b) {
    const Rect i = intersect(a, b);
    return i.width > kSlack && i.height > kSlack;
}

Rect screenRect() {
    return {0, 0, static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
}

std::string fmt(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

// Cuts to the first line and to 40 bytes: a line of 41 becomes its first 37 and three dots.
// Without a newline the whole text is taken.
std::string quoted(const std::string& text) {
    std::string firstLine = text.substr(0, text.find('\n'));
    if (firstLine.size() > 40) firstLine = firstLine.substr(0, 37) + "...";
    return "\"" + firstLine + "\"";
}

// Where a text's glyphs go inside `box` (canvas units, y up), from its measured size.
Rect textExtent(const Text& text, const Rect& box) {
    const Vec2 size = Text::measure(text, box.width);
    Rect r{box.x, box.y, size.x, size.y};
    const int h = text.horizontalAlignment(), v = text.verticalAlignment();
    // The extent may be larger than the box: a text 140 wide centred in a box 100 wide starts 20
    // units left of it and sticks out equally on both sides.
    if (h == 1) r.x = box.x + (box.width - size.x) * 0.5f;
    if (h == 2) r.x = box.x + box.width - size.x;
    if (v == 0) r.y = box.y + box.height - size.y;
    if (v == 1) r.y = box.y + (box.height - size.y) * 0.5f;
    return r;
}

struct Widget {
    // Points into the item list of check(), which must stay alive and unchanged while widgets are
    // in use.
    const UiDrawItem* item;
    Rect shown;  // screen pixels, y up: what of it is drawn, cut to the screen and its viewport
};

Rect toScreen(const UiDrawItem& item, const Rect& r) { return item.canvas->canvasToScreen(r); }

}  // namespace

std::vector<std::string> LayoutLint::check(const LayoutLintOptions& options) {
    std::vector<std::string> findings;
    const std::vector<UiDrawItem> items = UiDrawList::collect();
    const Rect screen = screenRect();
    auto ignored = [&](const Canvas* c) {
        const auto& names = options.ignoredCanvases;
        return std::find(names.begin(), names.end(), c->object().name()) != names.end();
    };

    std::vector<Widget> widgets;
    for (const UiDrawItem& item : items) {
        if (!item.canvas || ignored(item.canvas) || item.color.a <= 0.01f) continue;
        const Rect visible = item.clipped ? intersect(screen, toScreen(item, item.clip)) : screen;
        Rect drawn = item.rect;
        if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            if (text->text.empty()) continue;
            const Rect extent = textExtent(*text, item.rect);
            const std::string path = item.graphic->object().path();
            const bool wide = extent.width > item.rect.width + kSlack;
            const bool tall = extent.height > item.rect.height + kSlack;
            if (wide || tall)
                findings.push_back("text " + quoted(text->text) + " at " + path + " needs " + fmt(extent.width) + " x " +
                                   fmt(extent.height) + ", its rect is " + fmt(item.rect.width) + " x " +
                                   fmt(item.rect.height));
            const Rect onScreen = toScreen(item, extent);
            const Rect kept = intersect(onScreen, visible);
            // Cut by a scroll viewport vertically is scrolling; cut sideways or by the screen is lost.
            const Rect screenKept = intersect(onScreen, screen);
            const bool cut = kept.width + kSlack < onScreen.width || screenKept.height + kSlack < onScreen.height;
            // A text already reported as too big is not reported twice, and one wholly off the
            // screen is left out.
            if (cut && !wide && !tall && screenKept.width > 0 && screenKept.height > 0)
                findings.push_back("text " + quoted(text->text) + " at " + path + " runs off the screen");
            // Overlaps are judged by the glyphs, so the empty part of a roomy text rect collides
            // with nothing.
            drawn = extent;
        } else if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            drawn = image->contentRect(item.rect);
        }
        const Rect shown = intersect(toScreen(item, drawn), visible);
        if (shown.width <= kSlack || shown.height <= kSlack) continue;
        widgets.push_back({&item, shown});
    }

    // Widgets keep the drawing order, so j is drawn after i, and each pair is met once.
    for (std::size_t j = 0; j < widgets.size(); ++j) {
        const SceneObject& upper = widgets[j].item->graphic->object();
        for (std::size_t i = 0; i < j; ++i) {
            const SceneObject& lower = widgets[i].item->graphic->object();
            if (!overlaps(widgets[i].shown, widgets[j].shown)) continue;
            // Something drawn over its own ancestor, like a caption on its button, is expected, as
            // is a pair declared through LiesOver.
            if (upper.transform().isChildOf(lower.transform()) || LiesOver::declared(upper, lower)) continue;
            findings.push_back(upper.path() + " overlaps " + lower.path());
        }
    }

    // The band in screen pixels: banners are laid out on the standard canvas.
    const float bandPixels = options.bannerBand * Canvas::standardScaleFactor();
    // With y up, the band hangs from the top edge: on a 2400 x 1080 screen the scale is 1.5, so a
    // band of 100 units is 150 pixels high and starts at y = 930.
    const Rect band{0, screen.height - bandPixels, screen.width, bandPixels};
    auto underBand = [&](const Rect& r) { return overlaps(r, band); };
    auto belowBanners = [&](const Canvas* c) { return c->sortingOrder < options.bannerSortingOrder; };
    for (const Widget& w : widgets)
        if (dynamic_cast<const Text*>(w.item->graphic) && belowBanners(w.item->canvas) && underBand(w.shown))
            findings.push_back("text " + quoted(static_cast<const Text*>(w.item->graphic)->text) + " at " +
                               w.item->graphic->object().path() + " lies under the banner band");
    for (Selectable* s : SceneObject::findObjectsOfType<Selectable>()) {
        if (!s->isInteractable()) continue;
        RectTransform* rt = s->rectTransform();
        Canvas* canvas = rt ? rt->canvas() : nullptr;
        if (!canvas || ignored(canvas)) continue;
        // Climbs through nested canvases to the outermost one. The ignored names are tested before
        // and after the climb, so naming either the nearest or the root canvas exempts the
        // control.
        while (SceneObject* up = canvas->object().parent()) {  // the root canvas holds the order
            Canvas* outer = up->getComponentInParent<Canvas>();
            if (!outer) break;
            canvas = outer;
        }
        if (ignored(canvas) || !belowBanners(canvas)) continue;
        const Rect r = intersect(canvas->canvasToScreen(rt->canvasRect()), screen);
        if (r.width > kSlack && r.height > kSlack && underBand(r))
            findings.push_back(s->object().path() + " takes input under the banner band");
    }
    return findings;
}

}  // namespace engine
