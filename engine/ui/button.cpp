/*
 * Keeps the target graphic's tint in step with the press state that EventSystem holds, and turns
 * pointer callbacks into events.
 */
#include "engine/ui/button.h"

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine {

Button::Button() { setTicks(kTickUpdate); }

Text* Button::captionText() const { return object().getComponentInChildren<Text>(); }

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Button::refreshTint() {
    Graphic* g = graphic();
    if (!g) return;
    g->tint = !isInteractable() ? disabledColor : pressed() ? pressedColor : normalColor;
}

void Button::pointerPressed(Vec2) {
    refreshTint();
    onDown.invoke();
}

void Button::pointerReleased(Vec2, bool over) {
    // EventSystem has already dropped this button as the pointer's target, so the tint goes back
    // to the unpressed colour before handlers run.
    refreshTint();
    onUp.invoke();
    if (over) onClick.invoke();
}

void Button::pointerCancelled() {
    refreshTint();
    onUp.invoke();
}

}  // namespace engine
