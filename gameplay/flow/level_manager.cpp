/*
 * Runs a level from its start to its settlement. onStart reads the stored choices, shows the
 * course, has the car spawned and schedules wait(); GameEnded and GameCompleted set optionNumber
 * and schedule the same wait(), which acts on that value. Rewards go into the preferences at once,
 * while the end panel, the report and the ad request come with the delayed wait(). Pick-ups are
 * counted through CoinsAdder, and stunts are gathered per frame in free drive only.
 */
#include "gameplay/flow/level_manager.h"

#include <string>

#include "ads/ad_load_warning.h"
#include "engine/core/random.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "engine/render/render_settings.h"
#include "gameplay/hud/canvas_control.h"
#include "gameplay/flow/level_analytics.h"
#include "gameplay/controls/mobile_input.h"
#include "gameplay/vehicle/driven_car.h"
#include "gameplay/hud/stunts_calculator.h"
#include "platform/vehicle/stunt_detector.h"
#include "sdk/pref_keys.h"

using engine::Log;
using engine::Prefs;

namespace {
void askForLevelEndAd() {
    if (AdLoadWarning* warning = AdLoadWarning::Instance()) warning->CallAdWarning(AdsMainManagerController::AdType::GP, "level end");
}

constexpr int kRewardPerLevel = 750;
constexpr int kRewardPerPickUp = 100;
constexpr int kStartPanel = 1;
constexpr int kCompletePanel = 3;
constexpr int kFailPanel = 4;
}  // namespace

void LevelManager::onStart() {
    CoinsCounter = 0;
    m_currentLevel = Prefs::getInt(PrefKeys::LevelSelected);
    m_currentCar = Prefs::getInt(PrefKeys::CarSelected);
    if (m_currentLevel > kFreeDriveLevel) {
        // The limit is written back as well, because the reward, the unlock and the reports read
        // the preference again: a stored 20 becomes 15 for them too.
        Prefs::setInt(PrefKeys::LevelSelected, kFreeDriveLevel);
        m_currentLevel = kFreeDriveLevel;
    }
    // A negative stored level has no course; play the first one rather than index out of range.
    if (m_currentLevel < 0) m_currentLevel = 0;
    if (!m_Instance) m_Instance = this;
    ActivationBeforeStart();
    applyStoredControls();
    optionNumber = 2;
    Skybox_Update();
    invoke(1.0f, [this] { wait(); });
    // Levels are stored from 0 and shown from 1, so stored level 4 reads "5".
    if (engine::Text* shown = levelCounter.get()) shown->text = std::to_string(m_currentLevel + 1);
    showLevelBadge();
}

void LevelManager::showLevelBadge() {
    const bool freeDrive = m_currentLevel == kFreeDriveLevel;
    if (levelBadge) levelBadge->setActive(!freeDrive);
    if (freeDriveBadge) freeDriveBadge->setActive(freeDrive);
}

// The start panel and countdown come first, so they run even when the level has no entry. A level
// without a spawn marker still shows its course, but no car is spawned.
void LevelManager::ActivationBeforeStart() {
    if (m_canCon) {
        m_canCon->ChangtoSpecficChannel(kStartPanel);
        m_canCon->GameStarter();
    }
    if (m_currentLevel >= static_cast<int>(m_level.size())) {
        Log::error("LevelManager: no level " + std::to_string(m_currentLevel));
        return;
    }
    const Level& level = m_level[static_cast<std::size_t>(m_currentLevel)];
    if (level.MissionObject) level.MissionObject->setActive(true);
    if (!level.Pos) {
        Log::error("LevelManager: level " + std::to_string(m_currentLevel) + " has no spawn marker");
        return;
    }
    DrivenCar::spawn(m_vehMen.get(), level.CamFlatEnable, level.Pos->transform().position(),
                   level.Pos->transform().forward(), m_currentCar);
}

// The settings panel's control scheme: its Tilt choice steers by tilt, the others by buttons.
void LevelManager::applyStoredControls() {
    // ControlSelected takes 0 for tilt and any other number for buttons, so a stored 2 is passed
    // on as 0 and a stored 1 as 1.
    ControlSelected(Prefs::getInt(PrefKeys::Controls) == kTiltControls ? 0 : 1);
}

void LevelManager::Skybox_Update() {
    if (Skyboxes.empty()) return;
    engine::RenderSettings::sky = Skyboxes[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(Skyboxes.size())))];
}

void LevelManager::ControlSelected(int a) {
    if (!m_mobInp) return;
    m_mobInp->ControlMode = a != 0 ? MobileControlMode::Buttons : MobileControlMode::Accelerometer;
    m_mobInp->ChangeControls();
}

void LevelManager::update() {
    if (m_currentLevel == kFreeDriveLevel) accumulateStunts();
}

void LevelManager::accumulateStunts() {
    platform::StuntDetector* d = DrivenCar::stunts();
    StuntsCalculator* c = m_stuntHandler.get();
    // While either side is absent nothing is taken from the detector, so its distances are not
    // lost.
    if (!d || !c) return;
    // A jump counts on landing on all four wheels, a drift when it ends, flips when the flight is over.
    if (d->wheelsOnGround() == 4 && d->jumpDistance != 0) {
        // Zeroing the detector's distance after adding it makes one landing count once, although
        // the wheels stay down for many frames: a 12 is added in the first frame and the 0 is
        // skipped in the next.
        c->TotalJump += d->jumpDistance;
        d->jumpDistance = 0;
    }
    if (!d->driftInProgress && d->driftDistance != 0) {
        c->TotalDrift += d->driftDistance;
        d->driftDistance = 0;
    }
    if (d->flipsInProgressText.empty() && d->flips != 0) {
        c->TotalFlips += d->flips;
        // The total above takes the flips as they are; the cast only shortens the log line.
        Log::info(std::to_string(static_cast<int>(d->flips)));
        d->flips = 0;
    }
}

// optionNumber is read when the delay ends, not when the call was scheduled, so the latest value
// decides what happens.
void LevelManager::wait() {
    if (optionNumber == 2) {
        // Nothing the car does while dropping onto the course counts.
        if (m_stuntHandler) m_stuntHandler->resetTotals();
    } else if (optionNumber == 1) {
        if (m_canCon) m_canCon->ChangtoSpecficChannel(kCompletePanel);
        reportLevelCompleted("Success", selectedLevelText());
        askForLevelEndAd();
    } else if (optionNumber == 0) {
        Log::info("fail");
        if (m_canCon) m_canCon->ChangtoSpecficChannel(kFailPanel);
        reportLevelFailed("Fail", selectedLevelText());
        askForLevelEndAd();
    }
}

void LevelManager::GameEnded() {
    optionNumber = 0;
    invoke(1.0f, [this] { wait(); });
}

// With level 4 selected and 3 pick-ups, the level pays 4 * 750 + 750 = 3750 and the pick-ups pay 3
// * 100 = 300. TotalCoins grows by both in two steps, and the total text reads "4050 Coins".
void LevelManager::GameCompleted() {
    const int selected = Prefs::getInt(PrefKeys::LevelSelected);
    optionNumber = 1;
    const int levelReward = selected * kRewardPerLevel + kRewardPerLevel;
    if (engine::Text* shown = m_RewardText.get()) shown->text = std::to_string(levelReward) + " Coins";
    Prefs::setInt(PrefKeys::TotalCoins, Prefs::getInt(PrefKeys::TotalCoins) + levelReward);
    const int pickUpReward = CoinsCounter * kRewardPerPickUp;
    if (engine::Text* shown = m_RewardText2.get()) shown->text = std::to_string(pickUpReward);
    Prefs::setInt(PrefKeys::TotalCoins, Prefs::getInt(PrefKeys::TotalCoins) + pickUpReward);
    if (engine::Text* shown = m_TotalText.get()) shown->text = std::to_string(levelReward + pickUpReward) + " Coins";
    // Replaying an earlier level leaves the limit alone: with LevelUnlocked at 4, completing level
    // 4 stores 5, while completing level 2 changes nothing.
    if (selected >= Prefs::getInt(PrefKeys::LevelUnlocked)) Prefs::setInt(PrefKeys::LevelUnlocked, selected + 1);
    Log::info("TotalCoins:" + std::to_string(Prefs::getInt(PrefKeys::TotalCoins)));
    invoke(3.0f, [this] { wait(); });
}

void LevelManager::CoinsAdder() {
    ++CoinsCounter;
    // The counter shows coins, as the complete panel does: a pick-up pays 1 at once in free drive
    // and kRewardPerPickUp at the finish elsewhere.
    const int perPickUp = m_currentLevel == kFreeDriveLevel ? 1 : kRewardPerPickUp;
    // The third pick-up reads "3" in free drive and "300" elsewhere.
    if (engine::Text* shown = CoinPocket.get()) shown->text = std::to_string(CoinsCounter * perPickUp);
    if (m_currentLevel == kFreeDriveLevel) Prefs::setInt(PrefKeys::TotalCoins, Prefs::getInt(PrefKeys::TotalCoins) + 1);
    if (m_coinSound) m_coinSound->play();
}
