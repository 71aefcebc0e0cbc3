#pragma once
// The menu widgets' entrance: each time the component is enabled, the header widgets slide to
// their resting place one after another, then the right and left columns pair by pair.
#include <vector>

#include "engine/core/component.h"

class MainMenuAnimationHolder : public engine::Component {
public:
    MainMenuAnimationHolder() { setTicks(0); }
    std::vector<engine::Ref<engine::SceneObject>> headerObjects;
    std::vector<engine::Ref<engine::SceneObject>> objects_Right;
    std::vector<engine::Ref<engine::SceneObject>> objects_Left;

protected:
    void onEnable() override;

private:
    engine::Routine entrance();
};
