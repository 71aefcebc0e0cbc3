#pragma once
// Declares that a UI subtree is drawn over other widgets on purpose: a dialog over the screen it
// interrupts, a highlight over the button it marks, a panel over the menu's background. The layout
// lint accepts an overlap when the upper widget, or one of its ancestors, carries a LiesOver that
// names the lower widget or one of the lower widget's ancestors; an empty list names everything
// outside the declaring object (a modal layer, whose own parts are still checked).
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class LiesOver : public Component {
public:
    LiesOver() { setTicks(0); }
    explicit LiesOver(std::vector<std::string> names_) : names(std::move(names_)) { setTicks(0); }

    std::vector<std::string> names;

    // Whether `upper` may cover `lower` by a declaration on `upper` or its ancestors.
    static bool declared(const SceneObject& upper, const SceneObject& lower);
};

}  // namespace engine
