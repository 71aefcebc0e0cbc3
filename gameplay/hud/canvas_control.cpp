/*
 * Switches the HUD's panels and carries out its buttons. GameStarter repeats itself through invoke
 * until the countdown is used up, then opens the driving panel; the pause button moves between the
 * driving and pause panels and holds the car's body while time runs on. The leaving buttons write
 * any stunt earning or next level to the preferences before they load a scene, so the new scene
 * can read them. The camera button works on the BasicCameraInput looked up in onStart and does
 * nothing without it.
 */
#include "gameplay/hud/canvas_control.h"

#include <array>

#include "ads/ad_calling_helper.h"
#include "ads/ad_guards.h"
#include "ads/ad_load_warning.h"
#include "ads/ad_timeline.h"
#include "ads/ads_manager_main_menu.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/cameras/basic_camera_input.h"
#include "gameplay/flow/level_analytics.h"
#include "gameplay/flow/level_manager.h"
#include "gameplay/hud/hud_message.h"
#include "gameplay/hud/stunts_calculator.h"
#include "gameplay/vehicle/driven_car.h"
#include "sdk/pref_keys.h"

using engine::Log;
using engine::Prefs;
using engine::Scenes;
using engine::Time;

namespace {
constexpr int kCountdownSteps = 3;
constexpr float kCountdownStepSeconds = 1.2f;
constexpr std::array<float, kCountdownSteps> kBeepVolumes{0.2f, 0.4f, 1.0f};
}  // namespace

void CanvasControl::onCreate() {
    setTicks(0);
    instance = this;
}

void CanvasControl::onStart() { m_BasCamIn = DrivenCar::cameraInput(); }

void CanvasControl::ChangtoSpecficChannel(int number) {
    if (number < 0 || number >= static_cast<int>(m_Panels.size())) {
        Log::warning("CanvasControl: no panel " + std::to_string(number));
        return;
    }
    // Hiding comes before showing, so a request for the panel that is already current still ends
    // with it visible.
    if (m_currentPanel >= 0 && m_currentPanel < static_cast<int>(m_Panels.size()) && m_Panels[m_currentPanel])
        m_Panels[m_currentPanel]->setActive(false);
    m_currentPanel = number;
    if (m_Panels[number]) m_Panels[number]->setActive(true);
}

void CanvasControl::hideLights() {
    for (const auto& light : Lights)
        if (light) light->object().setActive(false);
}

// Each call raises t by one. Calls 1 to 3 show Lights[0] to Lights[2] with beeps at 0.2, 0.4 and
// 1.0; the fourth, 3 * 1.2 = 3.6 seconds after the first, opens the driving panel. t is not set
// back here, so a further call goes straight to that panel.
void CanvasControl::GameStarter() {
    ++t;
    if (t > kCountdownSteps) {
        hideLights();
        ChangtoSpecficChannel(0);
        return;
    }
    hideLights();
    // Lights can be shorter than the countdown and is checked for length; kBeepVolumes needs no
    // check, as t is 1 to 3 here.
    if (t - 1 < static_cast<int>(Lights.size()) && Lights[t - 1]) Lights[t - 1]->object().setActive(true);
    if (CDsource) {
        CDsource->volume = kBeepVolumes[t - 1];
        CDsource->play();
    }
    invoke(kCountdownStepSeconds, [this] { GameStarter(); });
}

void CanvasControl::GamePauseButton() {
    const bool wasPaused = pause;
    pause = !pause;
    Time::setTimeScale(1.0f);
    engine::Rigidbody* body = DrivenCar::body();
    if (wasPaused) {
        if (body) {
            body->setKinematic(false);
            const engine::Vec3 moved = body->object().transform().position() - held_.position;
            // The squared distance is compared, so 1e-4 stands for 0.01 units: a car shifted by
            // 0.005 (squared 0.000025) gets its velocities back, one shifted by 0.02 (squared
            // 0.0004) does not.
            if (engine::dot(moved, moved) < 1e-4f) {
                body->setVelocity(held_.velocity);
                body->setAngularVelocity(held_.angularVelocity);
            }
        }
        Log::info("GameResumed");
        ChangtoSpecficChannel(0);
        reportLevelStarted("Resume", selectedLevelText());
        AdCallingHelper::HideBigBanner();
        ifPresent(AdsManagerMainMenu::instance, [](auto& admob) { admob.request_smart_banner(); });
    } else {
        if (body) {
            // The motion is read before the body is made kinematic, while the velocities are still
            // those of the drive.
            held_ = {body->object().transform().position(), body->velocity(), body->angularVelocity()};
            body->setKinematic(true);
        }
        Log::info("GamePaused");
        ChangtoSpecficChannel(2);
        reportLevelStarted("Pause", selectedLevelText());
        if (AdLoadWarning* warning = AdLoadWarning::Instance())
            warning->CallAdWarning(AdsMainManagerController::AdType::SELECTION, "pause");
    }
}

void CanvasControl::payStuntEarning() {
    if (LevelManager::m_currentLevel != LevelManager::kFreeDriveLevel || !LevelManager::m_Instance) return;
    const StuntsCalculator* stunts = LevelManager::m_Instance->m_stuntHandler.get();
    // The cast drops the fraction, so an earning of 12.9 adds 12.
    if (stunts) Prefs::setInt(PrefKeys::TotalCoins, Prefs::getInt(PrefKeys::TotalCoins) + static_cast<int>(stunts->m_earning));
}

void CanvasControl::HomeButton() {
    AdCallingHelper::HideBigBanner();
    Time::setTimeScale(1.0f);
    payStuntEarning();
    Scenes::load("MyMainMenu");
    reportLevelStarted("HomeButton", selectedLevelText());
}

namespace {
// Leaving buttons ask for no ad of their own; the timeline still shows the moment.
void recordLeavingMoment(const char* moment) {
    AdTimeline::nothing("no ad at this moment: the big banner is hidden", AdTimeline::open(moment, "none", AdTimeline::Expect::None));
}
}  // namespace

void CanvasControl::NextButton() {
    recordLeavingMoment("next");
    const int level = LevelManager::m_currentLevel;
    // The last course and free drive have no next level: both return to the menu and leave
    // LevelSelected as it is.
    if (level == 14 || level == 15) {
        Scenes::load("MyMainMenu");
        AdCallingHelper::HideBigBanner();
        return;
    }
    // Stored before the load and the report, so both work with the new number: from 3, the report
    // says "4".
    Prefs::setInt(PrefKeys::LevelSelected, Prefs::getInt(PrefKeys::LevelSelected) + 1);
    Time::setTimeScale(1.0f);
    AdCallingHelper::HideBigBanner();
    Scenes::load("MySceneMobile");
    reportLevelStarted("NextButton", selectedLevelText());
    AdCallingHelper::HideBigBanner();
}

void CanvasControl::RestartButton() {
    recordLeavingMoment("restart");
    Time::setTimeScale(1.0f);
    payStuntEarning();
    Scenes::load("MySceneMobile");
    reportLevelStarted("RestartButton", selectedLevelText());
    AdCallingHelper::HideBigBanner();
}

void CanvasControl::CamChangeButton() {
    BasicCameraInput* camera = m_BasCamIn.get();
    if (!camera) return;
    // FrontLeft takes two presses: the first only turns SpecificControl on, the second moves to
    // the next angle. Going past the last angle returns to FrontLeft with SpecificControl off,
    // which starts the cycle again.
    if (camera->m_CameraAngle == CamAngles::FrontLeft && !camera->SpecificControl) {
        camera->SpecificControl = true;
        HudMessage::show(camera->viewName(), 1.5f);
        return;
    }
    const int next = static_cast<int>(camera->m_CameraAngle) + 1;
    if (next >= kCamAngleCount) {
        camera->SpecificControl = false;
        camera->m_CameraAngle = CamAngles::FrontLeft;
    } else {
        camera->m_CameraAngle = static_cast<CamAngles>(next);
    }
    HudMessage::show(camera->viewName(), 1.5f);
}

// m_currentPanel keeps its value, so it is the hidden panel itself that tells HudKeys::driving()
// of the crash.
void CanvasControl::showCrash() {
    if (!m_Panels.empty() && m_Panels[0]) m_Panels[0]->setActive(false);
    if (Crash) Crash->object().setActive(true);
}
