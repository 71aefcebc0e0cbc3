#include "engine/ui/button.h"

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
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

// A small dark badge on the top right corner with the whole seconds left, rounded up; made on
// the first lock. It stands out a little, except inside a scroll view, which would cut it.
void Button::showCountdown() {
    Text* label = countdown_.get();
    SceneObject* badge = label ? label->object().parent() : nullptr;
    if (!locked()) {
        if (badge) badge->setActive(false);
        return;
    }
    if (!label) {
        badge = SceneObject::create(kCountdownName, &object());
        const bool clipped = object().getComponentInParent<ScrollRect>() != nullptr;
        RectTransform::add(*badge, ui::Layout::anchored({1, 1}, clipped ? Vec2{-4, -4} : Vec2{10, 12}, {58, 30}));
        auto* back = badge->addComponent<Image>();
        back->color = Color{0.08f, 0.09f, 0.12f, 0.92f};
        back->raycastTarget = false;
        SceneObject* text = SceneObject::create("Text", badge);
        RectTransform::add(*text, ui::Layout::fill());
        label = text->addComponent<Text>();
        label->fontSize = 20;
        label->bold = true;
        label->color = Color{1, 1, 1, 1};
        label->raycastTarget = false;
        countdown_ = label;
    }
    badge->setActive(true);
    label->text = std::to_string(static_cast<int>(std::ceil(lockSecondsLeft()))) + " s";
}

void Button::onDisable() {
    // A tap on a screen that has gone away is not made later on another.
    clickHeld_ = false;
}

// A locked button holds back its press as well: a pedal under a lock does not drive.
void Button::pointerPressed(Vec2) {
    refreshTint();
    downSent_ = !locked();
    if (downSent_) onDown.invoke();
}

void Button::pointerReleased(Vec2, bool over) {
    endPress();
    if (!over) return;
    if (locked()) clickHeld_ = true;
    else onClick.invoke();
}

void Button::pointerCancelled() { endPress(); }

void Button::endPress() {
    refreshTint();
    if (downSent_) onUp.invoke();
    downSent_ = false;
}

}  // namespace engine
