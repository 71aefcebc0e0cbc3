#pragma once
// Ad hook of the gameplay scene: at start, on a device with a network, resumes time, ends the
// main menu's first-visit state, picks the panel family for Facebook interstitials and, on
// Android, swaps the menu banners for the smart banner (again when a house ad is closed).
#include "engine/core/component.h"

class GameplayPrefab : public engine::Component {
public:
    GameplayPrefab() { setTicks(0); }
    // Shared by the scene's ad hooks: true when the device had a network and the start ran.
    static bool startWhenOnline();
    void OnCrossBtn_loadBanner(const void* obj, const void* args);

protected:
    void onStart() override;
    void onDisable() override;
};

