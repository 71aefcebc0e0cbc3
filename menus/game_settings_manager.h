#pragma once
// The settings panel: control scheme 0..3, sound and music on/off, their volume sliders. Each
// choice is stored at once; cancel writes back what was stored when the panel was created and
// puts back what the player saw and heard then: highlights, sliders, players, master volume. The
// panel opens showing what is stored.
#include <optional>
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
    engine::Ref<engine::Slider> masterVolume;  // the menu's own slider; cancel moves it back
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

private:
    // What the panel showed once it had applied the store, for cancel to put back.
    struct Shown {
        float sounds = 1, music = 1, master = 1;
    };
    Shown shown_;
    // A slider's volume, when "Sound" / "Music" held one rather than an on/off choice at creation.
    std::optional<float> soundsVolume_, musicVolume_;
};
