#pragma once
// The gameplay HUD: one panel shown at a time, the start countdown, pause, the buttons that leave
// the level, and the camera button.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class BasicCameraInput;

class CanvasControl : public engine::Component {
public:
    static inline engine::Ref<CanvasControl> instance;
    static inline const engine::KeepsInitialValues initialValues_{instance};

    // Panels: 0 driving HUD, 1 start (countdown), 2 pause, 3 complete, 4 fail.
    std::vector<engine::Ref<engine::SceneObject>> m_Panels;
    int m_currentPanel = 0;
    int t = 0;
    std::vector<engine::Ref<engine::Image>> Lights;
    bool pause = false;
    engine::Ref<engine::Text> Crash;
    engine::Ref<engine::AudioSource> CDsource;
    engine::Ref<BasicCameraInput> m_BasCamIn;

    void ChangtoSpecficChannel(int number);
    void GameStarter();
    void GamePauseButton();
    void HomeButton();
    void NextButton();
    void RestartButton();
    void CamChangeButton();
    // A hurdle was hit: the driving controls go and the crash text shows.
    void showCrash();

protected:
    void onCreate() override;
    void onStart() override;

private:
    // The car's motion when it was held for the pause, given back when the game resumes, so a car
    // paused at speed or in a jump goes on as it was; a car moved meanwhile starts from rest.
    struct HeldMotion {
        engine::Vec3 position, velocity, angularVelocity;
    };
    HeldMotion held_;

    void hideLights();
    // In the free-drive level, leaving pays the stunt earning, whole coins only.
    void payStuntEarning();
};
