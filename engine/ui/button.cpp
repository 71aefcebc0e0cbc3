#include "engine/ui/button.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

Button::Button() { setTicks(kTickUpdate); }

Text* Button::captionText() const {
    for (Text* t : object().getComponentsInChildren<Text>(true))
        if (t != countdown_.get()) return t;
    return nullptr;
}

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Button::refreshTint() {
    Graphic* g = graphic();
    if (!g) return;
    g->tint = !isInteractable() || locked() ? disabledColor : pressed() ? pressedColor : normalColor;
}

// The held click is made here rather than by whatever ends the lock, so that the handler never
// runs inside the panel routine or callback that ended it.
void Button::update() {
    refreshTint();
    showCountdown();
    if (!clickHeld_ || locked()) return;
    clickHeld_ = false;
    if (isInteractable()) onClick.invoke();
}

// Whole seconds, rounded up, in the button's lower right corner, sized to its height.
void Button::showCountdown() {
    Text* label = countdown_.get();
    if (!locked()) {
        if (label) label->object().setActive(false);
        return;
    }
    if (!label) {
        const RectTransform* rt = rectTransform();
        const float h = rt ? std::max(24.0f, rt->rect().height) : 60.0f;
        SceneObject* o = SceneObject::create(kCountdownName, &object());
        RectTransform::add(*o, ui::Layout::anchored({1, 0}, {-4, 2}, {h * 1.1f, h * 0.45f}));
        label = o->addComponent<Text>();
        label->fontSize = static_cast<int>(h * 0.36f);
        label->alignment = TextAlignment::LowerRight;
        label->bold = true;
        label->color = Color{1, 1, 1, 1};
        label->raycastTarget = false;
        countdown_ = label;
    }
    label->object().setActive(true);
    label->text = std::to_string(static_cast<int>(std::ceil(lockSecondsLeft()))) + " s";
}

void Button::onDisable() {
    // A tap on a screen that has gone away is not made later on another.
    clickHeld_ = false;
}

void Button::pointerPressed(Vec2) {
    refreshTint();
    onDown.invoke();
}

void Button::pointerReleased(Vec2, bool over) {
    refreshTint();
    onUp.invoke();
    if (!over) return;
    if (locked()) clickHeld_ = true;
    else onClick.invoke();
}

void Button::pointerCancelled() {
    refreshTint();
    onUp.invoke();
}

}  // namespace engine
