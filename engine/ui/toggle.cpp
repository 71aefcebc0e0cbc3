/*
 * Holds an on/off state that flips when a press is released over the control; the checkmark is
 * switched to match before listeners hear of the change.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine {

Toggle::Toggle(bool on) : isOn_(on) { setTicks(0); }

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    updateVisuals();
}

void Toggle::updateVisuals() {
    if (Graphic* g = checkmark.get()) g->setEnabled(isOn_);
}

void Toggle::pointerReleased(Vec2, bool over) {
    if (over) setIsOn(!isOn_);
}

}  // namespace engine
