#pragma once
// The root of a UI tree, drawn over the 3D view in screen space. Objects below it are laid out in
// canvas units (RectTransform).
//
// Scaling rule: the canvas has a reference resolution (1280 x 720) and fits the screen by
//   scaleFactor = min(screenW / refW, screenH / refH)
// so the whole reference area is always on screen, and on other aspect ratios the canvas gains
// room along one axis only. A layout made for 1280 x 720 therefore never squeezes: on a wide phone
// (2400 x 1080) the canvas is 1600 x 720 units, on a 4:3 tablet 1280 x 960. The canvas spans
// screenW / scaleFactor by screenH / scaleFactor units, origin at the screen's bottom-left, so on a
// 1280 x 720 screen one unit is one pixel. The screen size comes from Application::screenWidth() /
// screenHeight(); the windowed player keeps that up to date on resize.
//
// Canvases draw in ascending sortingOrder, equal orders in creation order; later draws on top.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/image/texture.h"

namespace engine {

class Canvas : public Component {
public:
    explicit Canvas(int sortingOrder = 0);

    int sortingOrder = 0;
    Vec2 referenceResolution{1280, 720};

    float scaleFactor() const;
    Vec2 size() const;  // in canvas units
    Vec2 screenToCanvas(Vec2 screenPixels) const;
    Vec2 canvasToScreen(Vec2 canvasPoint) const;
    Rect canvasToScreen(const Rect& canvasRect) const;
    std::uint64_t creationSerial() const { return serial_; }

    // Active and enabled root canvases (a Canvas below another Canvas belongs to that one's tree),
    // in drawing order.
    static std::vector<Canvas*> inDrawOrder();

    // The mapping of a canvas with the default reference resolution on the current
    // screen. "Canvas points" in EventSystem, Input and the input script use it.
    static float standardScaleFactor();
    static Vec2 standardToScreen(Vec2 canvasPoint);
    static Vec2 screenToStandard(Vec2 screenPixels);

private:
    std::uint64_t serial_;
};

}  // namespace engine
