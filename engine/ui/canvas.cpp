/*
 * Converts between screen pixels and canvas units by one uniform scale, and lists the root
 * canvases for drawing. The scale is worked out from the current screen size on every call, so a
 * resize needs no notice here. Member conversions use the canvas's own reference resolution, the
 * static ones a fixed 1280 x 720.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/application.h"

namespace engine {

namespace {
std::uint64_t nextSerial = 0;

// The largest scale at which the whole reference resolution still fits on the screen.
float fitScale(Vec2 reference) {
    // Both sizes are held to at least 1, so the scale stays above zero and the divisions by it in
    // size() and screenToCanvas() stay finite.
    const float w = static_cast<float>(std::max(1, Application::screenWidth()));
    const float h = static_cast<float>(std::max(1, Application::screenHeight()));
    return std::min(w / std::max(1.0f, reference.x), h / std::max(1.0f, reference.y));
}
}  // namespace

Canvas::Canvas(int order) : sortingOrder(order), serial_(++nextSerial) { setTicks(0); }

float Canvas::scaleFactor() const { return fitScale(referenceResolution); }

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Application::screenWidth()) / s, static_cast<float>(Application::screenHeight()) / s};
}

Vec2 Canvas::screenToCanvas(Vec2 p) const { return p * (1.0f / scaleFactor()); }
Vec2 Canvas::canvasToScreen(Vec2 p) const { return p * scaleFactor(); }

Rect Canvas::canvasToScreen(const Rect& r) const {
    const float s = scaleFactor();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

std::vector<Canvas*> Canvas::inDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : SceneObject::findObjectsOfType<Canvas>()) {
        SceneObject* parent = c->object().parent();
        if (!parent || !parent->getComponentInParent<Canvas>()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Serials are handed out once per canvas, so equal orders still sort the same way every
        // time.
        return a->serial_ < b->serial_;
    });
    return out;
}

float Canvas::standardScaleFactor() { return fitScale({1280, 720}); }
Vec2 Canvas::standardToScreen(Vec2 p) { return p * standardScaleFactor(); }
Vec2 Canvas::screenToStandard(Vec2 p) { return p * (1.0f / standardScaleFactor()); }

}  // namespace engine
