#pragma once
// The stunt counter: jump, drift and flip totals of the free-drive level, their displays and the
// coins they earn. The level manager feeds the totals; the panel shows them when it opens.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

class StuntsCalculator : public engine::Component {
public:
    static constexpr float kCoinsPerJumpMetre = 0.35f;
    static constexpr float kCoinsPerDriftMetre = 0.5f;
    static constexpr float kCoinsPerFlip = 50.0f;

    engine::Ref<engine::SceneObject> Normal;  // shown outside the stunt level
    engine::Ref<engine::SceneObject> Stunt;   // shown in the stunt level
    bool isStunt = true;
    float TotalJump = 0;   // m
    float TotalDrift = 0;  // m
    float TotalFlips = 0;
    engine::Ref<engine::Text> m_JumpTxt, m_DriftTxt, m_FlipTxt, m_EarningTxt;
    float m_earning = 0;   // coins, as last computed by UpdateStatus

    void CheckActivation();
    void UpdateStatus();
    void resetTotals() { TotalJump = TotalDrift = TotalFlips = 0; }
    // The coins the totals earn now (UpdateStatus keeps it in `m_earning`, which leaving pays).
    float earning() const {
        return TotalJump * kCoinsPerJumpMetre + TotalDrift * kCoinsPerDriftMetre + TotalFlips * kCoinsPerFlip;
    }

protected:
    void onCreate() override { setTicks(0); }
    void onEnable() override;
    void onStart() override;
};
