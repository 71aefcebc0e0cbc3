#pragma once
// Shown with the tilt scheme: a needle across a bar that leans as the phone does, so the player
// sees how hard the tilt steers (full lock at either end).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class TiltIndicator : public engine::Component {
public:
    engine::Ref<engine::SceneObject> needle;  // a child of the bar, moved along it
    float halfTravel = 150;                   // canvas units from the middle to either end

    // Where the needle is now, -1 (full left) .. 1 (full right).
    float lean() const { return lean_; }

protected:
    void onCreate() override { setTicks(engine::kTickUpdate); }
    void update() override;

private:
    float lean_ = 0;
};
