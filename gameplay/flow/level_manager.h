#pragma once
// The gameplay scene's hub: shows the chosen level's course, spawns the chosen car, starts the
// countdown, and settles the level end (rewards, unlock, end panels).
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/render/sky_material.h"
#include "engine/ui/text.h"
#include "gameplay/flow/level.h"

class CanvasControl;
class MobileInput;
class StuntsCalculator;
namespace platform { class VehicleSpawner; }

class LevelManager : public engine::Component {
public:
    static constexpr int kFreeDriveLevel = 15;
    static constexpr int kTiltControls = 2;  // "Controls" value of the settings panel's Tilt button
    static inline engine::Ref<LevelManager> m_Instance;
    static inline int m_currentLevel = 0;
    static inline const engine::KeepsInitialValues initialValues_{m_Instance, m_currentLevel};

    std::vector<Level> m_level;  // by level number, 0..15
    int m_currentCar = 0;
    engine::Ref<platform::VehicleSpawner> m_vehMen;
    engine::Ref<MobileInput> m_mobInp;
    engine::Ref<CanvasControl> m_canCon;
    engine::Ref<StuntsCalculator> m_stuntHandler;
    engine::Ref<engine::Text> m_RewardText;
    engine::Ref<engine::Text> m_RewardText2;
    engine::Ref<engine::Text> CoinPocket;
    engine::Ref<engine::Text> levelCounter;
    // The HUD's look around the counters: the level badge gives way to a free-drive badge in the
    // free-drive level, and the complete panel adds the two rewards up.
    engine::Ref<engine::SceneObject> levelBadge;
    engine::Ref<engine::SceneObject> freeDriveBadge;
    engine::Ref<engine::Text> m_TotalText;
    engine::Ref<engine::AudioSource> m_coinSound;
    std::vector<std::shared_ptr<engine::SkyMaterial>> Skyboxes;
    int CoinsCounter = 0;
    int optionNumber = 2;  // what wait() does: 2 start, 1 completed, 0 failed

    void ActivationBeforeStart();
    void Skybox_Update();
    void ControlSelected(int a);
    void wait();
    void GameEnded();
    void GameCompleted();
    void CoinsAdder();

protected:
    void onCreate() override { setTicks(engine::kTickUpdate); }
    void onStart() override;
    void update() override;  // stunt accumulation in the free-drive level

private:
    void accumulateStunts();
    void applyStoredControls();
    void showLevelBadge();
};
