#pragma once
// Settings shared by a whole UI subtree: its alpha (multiplied into every graphic's drawn colour),
// whether its selectables take input, and whether its graphics catch pointer hits at all.
#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    CanvasGroup() { setTicks(0); }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Products over every enabled CanvasGroup at or above `object`.
    static float alphaAt(const SceneObject& object);
    static bool interactableAt(const SceneObject& object);
    static bool blocksRaycastsAt(const SceneObject& object);
};

}  // namespace engine
