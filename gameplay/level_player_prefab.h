#pragma once
// Ad hook of the level: at start, on a device with a network, resumes time and ends the main
// menu's first-visit state. The interstitial and banner requests join once the ad managers exist.
#include "engine/core/component.h"

class LevelPlayerPrefab : public engine::Component {
protected:
    void onStart() override;
};
