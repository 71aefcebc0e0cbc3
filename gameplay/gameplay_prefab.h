#pragma once
// Ad hook of the gameplay scene: at start, on a device with a network, resumes time and ends the
// main menu's first-visit state. The banner requests join once the ad managers exist.
#include "engine/core/component.h"

class GameplayPrefab : public engine::Component {
public:
    // Shared by the scene's ad hooks: true when the device had a network and the start ran.
    static bool startWhenOnline();

protected:
    void onStart() override;
};
