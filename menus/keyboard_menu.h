#pragma once
// Menus without a pointer: the arrows (or a controller's D-pad) move a focus frame between the
// controls a tap could reach, "Submit" (Enter, controller A) clicks the focused button, "Cancel"
// (Escape, controller B) clicks the first reachable button named in `backButtons`. Left and Right
// move a focused slider. Reachable means shown, interactable and not covered, found through the
// same hit test as a tap, so a popup over a panel takes the focus with it.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/selectable.h"

class KeyboardMenu : public engine::Component {
public:
    static constexpr float kSliderStep = 0.1f;

    engine::Ref<engine::SceneObject> frame;      // focus highlight, a child of the canvas object
    engine::Ref<engine::SceneObject> skip;       // controls below it are left to their own keys
    std::vector<std::string> backButtons;        // in order of preference
    engine::Ref<engine::Selectable> focused;

    // The controls the focus may visit now.
    std::vector<engine::Selectable*> reachable() const;
    // Moves the focus to the nearest reachable control in `direction` (or to the first one).
    void move(engine::Vec2 direction);
    void submit();
    void back();

protected:
    void onCreate() override { setTicks(engine::kTickLateUpdate); }
    void lateUpdate() override;

private:
    bool isReachable(engine::Selectable& s) const;
    void placeFrame();
};
