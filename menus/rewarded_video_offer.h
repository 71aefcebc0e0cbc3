#pragma once
// The level screen's offer of a rewarded video: a button with a WatchVideoCaller that can be
// pressed only while a network has a video ready, and says how the last video went; beside it
// the "TotalEarning" it has earned.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class WatchVideoCaller;

class RewardedVideoOffer : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> caption;
    engine::Ref<engine::Text> earning;  // shows "TotalEarning"
    engine::Ref<WatchVideoCaller> caller;

    static constexpr const char* kOffer = "Watch a video: +100";
    static constexpr const char* kNone = "No video right now";
    static constexpr const char* kEarned = "+100 earned. Another?";
    static constexpr const char* kNoReward = "Not watched to the end: no reward";

    // The button's click: asks for the video and waits for it to close.
    void watch();

protected:
    void onStart() override;
    void update() override;

private:
    void refresh();
    bool watching_ = false;
    bool videoSeen_ = false;
    int rewardAtStart_ = 0;
    const char* lastOutcome_ = nullptr;
};
