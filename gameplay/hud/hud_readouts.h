#pragma once
// The driving HUD's live readouts: the car's speed, and in the free-drive level the coins the
// stunts so far would pay on leaving.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

class StuntsCalculator;

class HudReadouts : public engine::Component {
public:
    engine::Ref<engine::Text> speed;       // "87" (km/h, the caption says the unit)
    engine::Ref<engine::Text> stuntCoins;  // "125"
    engine::Ref<engine::SceneObject> stuntBadge;  // shown in the free-drive level only
    engine::Ref<StuntsCalculator> stunts;

protected:
    void onCreate() override { setTicks(engine::kTickUpdate); }
    void update() override;
};
