/*
 * Answers each query by walking from the object to the root, with nothing cached, so a changed
 * group or a new parent counts at the next call.
 */
#include "engine/ui/canvas_group.h"

namespace engine {

float CanvasGroup::alphaAt(const SceneObject& object) {
    float a = 1;
    for (const SceneObject* o = &object; o; o = o->parent())
        for (CanvasGroup* g : o->getComponents<CanvasGroup>())
            if (g->enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::interactableAt(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (CanvasGroup* g : o->getComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

bool CanvasGroup::blocksRaycastsAt(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (CanvasGroup* g : o->getComponents<CanvasGroup>())
            if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

}  // namespace engine
