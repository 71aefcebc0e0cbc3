/*
 * Copies the source graphic's visibility to the target's active flag at each late update; a
 * missing source counts as hidden, a missing target ends the update early.
 */
#include "engine/ui/shown_with.h"

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine {

void ShownWith::lateUpdate() {
    SceneObject* t = target.get();
    if (!t) return;
    const Graphic* g = source.get();
    bool shows = g && g->enabled() && g->object().activeInHierarchy();
    if (const auto* text = dynamic_cast<const Text*>(g)) shows = shows && !text->text.empty();
    if (t->activeSelf() != shows) t->setActive(shows);
}

}  // namespace engine
