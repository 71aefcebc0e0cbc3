#pragma once
// Keeps a scroll view's content (anchored at one height, so sizeDelta.y is its height) as tall as
// a wrapped text inside it needs, plus `padding`, so that a text filled in later (a file loaded at
// run time) scrolls to its end.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Text;

class FitHeightToText : public Component {
public:
    Ref<Text> text;
    float padding = 0;  // added to the text's height (its insets in the object, top and bottom)

protected:
    void lateUpdate() override;
};

}  // namespace engine
