#include "engine/ui/fit_height_to_text.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

void FitHeightToText::lateUpdate() {
    Text* t = text.get();
    auto* own = getComponent<RectTransform>();
    auto* textRect = t ? t->getComponent<RectTransform>() : nullptr;
    if (!own || !textRect) return;
    // A scroll view's content spans no anchors vertically, so its height is its sizeDelta.
    own->sizeDelta.y = Text::measure(*t, textRect->rect().width).y + padding;
}

}  // namespace engine
