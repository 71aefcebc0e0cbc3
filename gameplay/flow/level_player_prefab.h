#pragma once
// Ad hook of the level: at start, on a device with a network, picks the normal family for
// Facebook interstitials, resumes time, ends the main menu's first-visit state and asks for the
// gameplay interstitial; a closed house ad brings the banner back.
#include "engine/core/component.h"

class LevelPlayerPrefab : public engine::Component {
public:
    LevelPlayerPrefab() { setTicks(0); }
    void OnCrossBtn_loadBanner(const void* obj, const void* args);

protected:
    void onStart() override;
    void onDisable() override;
};
