/*
 * Stores no press state: pressed() asks EventSystem each time, and interactability combines the
 * control's own flag, its active state and the enclosing groups.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::interactableAt(object());
}

bool Selectable::pressed() const { return EventSystem::isHeld(*this); }

RectTransform* Selectable::rectTransform() const { return getComponent<RectTransform>(); }

}  // namespace engine
