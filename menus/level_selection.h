#pragma once
// A stand-alone level screen with keys of its own ("UnlockedLevel", "Level", "TotalEarning"):
// the usable levels lose their locks, the newest one pulses, and play loads "GamePlay".
#include <vector>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/ui/text.h"

class LevelSelection : public engine::Component {
public:
    LevelSelection() { setTicks(0); }
    static inline LevelSelection* instance = nullptr;
    static inline const engine::KeepsInitialValues initialValues_{instance};
    engine::Ref<engine::SceneObject> PlayButton;
    engine::Ref<engine::SceneObject> loading;
    std::vector<engine::Ref<engine::SceneObject>> levelsHolder;
    std::vector<engine::Ref<engine::SceneObject>> levelDescription;
    engine::Ref<engine::Text> TotalEarning;
    int unlockLevelNum = 0;
    int levelNumber = 0;
    bool isRateUS = false;

    void LoadLevel(int levelNum);
    void play();
    void PlayOnDelay();
    void Bact_To_VS();

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

private:
    engine::SceneObject* holder(int level) const;
};
