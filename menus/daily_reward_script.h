/*
 * Keeps a static pointer to the started button component and shows the reward panel on a click.
 */
#pragma once
// The menu's daily-reward button: opens the daily-rewards package's panel.
#include "engine/core/component.h"
#include "engine/core/process_state.h"

class DailyRewardScript : public engine::Component {
public:
    DailyRewardScript() { setTicks(0); }
    static inline DailyRewardScript* DailyReward_ins = nullptr;
    static inline const engine::KeepsInitialValues initialValues_{DailyReward_ins};
    engine::Ref<engine::SceneObject> DailyReward;
    void OnDailyRewardButtonClicked() {
        if (DailyReward) DailyReward->setActive(true);
    }

protected:
    void onStart() override { DailyReward_ins = this; }
    void onDestroy() override {
        // A newer instance may already have taken the pointer, so only the instance it still names
        // clears it.
        if (DailyReward_ins == this) DailyReward_ins = nullptr;
    }
};
