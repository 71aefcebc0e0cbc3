/*
 * Decides whether a control takes input now and keeps its timed lock as a single deadline on the
 * unscaled clock, so a lock runs out by comparison alone.
 */
#include "engine/ui/selectable.h"

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::interactableAt(object());
}

bool Selectable::pressed() const { return EventSystem::isHeld(*this); }

RectTransform* Selectable::rectTransform() const { return getComponent<RectTransform>(); }

void Selectable::lockFor(double seconds) {
    const double end = Time::unscaledTime() + seconds;
    // With 5 s left, lockFor(1) pulls the deadline in, and lockFor(4) after that changes nothing.
    if (!locked() || end < lockedUntil_) lockedUntil_ = end;
}

bool Selectable::locked() const { return lockedUntil_ >= 0 && Time::unscaledTime() < lockedUntil_; }

double Selectable::lockSecondsLeft() const { return locked() ? lockedUntil_ - Time::unscaledTime() : 0; }

}  // namespace engine
