#pragma once
// Base of everything the UI draws (Image, RawImage, Text). A graphic fills its RectTransform's
// canvasRect. Only active, enabled graphics draw and catch pointer hits; a raycast target catches
// hits even when fully transparent (an invisible full-screen panel blocks what is under it).
#include "engine/core/component.h"
#include "engine/image/texture.h"

namespace engine {

class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    Graphic() { setTicks(0); }

    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Set by a Button or other selectable whose state colours this graphic; multiplied into color.
    Color tint{1, 1, 1, 1};

    // What to draw with: color x tint, alpha also x the CanvasGroup alphas above.
    Color drawColor() const;
    RectTransform* rectTransform() const;
    Canvas* canvas() const;
};

Color operator*(const Color& a, const Color& b);

}  // namespace engine
