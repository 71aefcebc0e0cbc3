#include "gameplay/hud/tilt_indicator.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

// Tilt steering follows the reading's x (MobileInputGet), so the needle does too.
void TiltIndicator::update() {
    lean_ = std::clamp(engine::Input::acceleration().x, -1.0f, 1.0f);
    if (engine::RectTransform* box = needle ? needle->getComponent<engine::RectTransform>() : nullptr)
        box->anchoredPosition.x = lean_ * halfTravel;
}
