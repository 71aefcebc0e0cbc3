#pragma once
// The greeting when the menu opens: the welcome panel (once ever), else the rating request (once
// ever), else the daily-reward button and panel, as the configuration's switches allow.
#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/ui/text.h"

class WelcomeReward : public engine::Component {
public:
    WelcomeReward() { setTicks(0); }
    static inline WelcomeReward* Welcome_ins = nullptr;
    static inline const engine::KeepsInitialValues initialValues_{Welcome_ins};
    engine::Ref<engine::SceneObject> Welcome;
    engine::Ref<engine::SceneObject> Rate;
    engine::Ref<engine::SceneObject> DailyRewardButton;
    engine::Ref<engine::SceneObject> DailyRewardPanel;
    engine::Ref<engine::Text> cointext;

    // The welcome panel's button: the next prompt. `reward` is not credited.
    void GetReward(int reward);
    void showDailyReward();

protected:
    void onStart() override;
    void onDestroy() override {
        if (Welcome_ins == this) Welcome_ins = nullptr;
    }
};
