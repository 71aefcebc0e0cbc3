#pragma once
// The settings panel: control scheme 0..3, sound and music on/off, their volume sliders. Each
// choice is stored at once; cancel writes back what was stored when the panel was created. The
// panel opens showing what is stored.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/ui/slider.h"

class GameSettingsManager : public engine::Component {
public:
    GameSettingsManager() { setTicks(0); }
    static inline GameSettingsManager* instance = nullptr;
    static inline const engine::KeepsInitialValues initialValues_{instance};

    std::vector<engine::Ref<engine::SceneObject>> controlsGlow;  // 4
    std::vector<engine::Ref<engine::SceneObject>> soundsGlow;    // on, off
    std::vector<engine::Ref<engine::SceneObject>> musicglow;     // on, off
    engine::Ref<engine::AudioSource> soundAudioSource;
    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Ref<engine::Slider> SoundsControl;
    engine::Ref<engine::Slider> MusicContol;
    int controlsValue = 0;
    int soundsValue = 0;
    int musicValue = 0;
    int gfxValue = 0;
    int tempValueofGraphics = 0;

    void CheckSettings();
    void SetControls(int index);
    void SetSound(int index);
    void SetMusic(int index);
    void SOUNDSSS(engine::Slider& slider);
    void MUSICSSS(engine::Slider& slider);
    void CancelSettings();

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
