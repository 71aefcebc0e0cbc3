/*
 * Switches the menu between its panels and answers the buttons for mode, exit, settings and
 * volume. Panel changes here go through ChangeToSpecific, which keeps m_currentPanel in step with
 * what is shown; the back and exit buttons decide from that index. Volume and coins live in Prefs:
 * onStart applies the stored volume, OnVolumeChange writes it, and update copies the coins to the
 * screen. A handler that slides a panel in or out starts the slide and then switches the panel.
 */
#include "menus/main_menu_script.h"

#include <string>

#include "ads/ad_calling_helper.h"
#include "ads/ad_load_warning.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ad_guards.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/application.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "menus/custom_analytics.h"
#include "menus/panel_up_down_animation.h"
#include "menus/setting_panel_animation.h"
#include "sdk/a_game_utils.h"
#include "sdk/pref_keys.h"

using engine::Prefs;

namespace {
void setShown(engine::SceneObject* o, bool shown) {
    if (o) o->setActive(shown);
}
}  // namespace

// Gives null for an index outside the list, so callers test the result instead of the range.
engine::SceneObject* MainMenuScript::panel(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Panels.size())) return nullptr;
    return m_Panels[static_cast<std::size_t>(index)].get();
}

void MainMenuScript::click() {
    if (m_CLick) m_CLick->play();
}

void MainMenuScript::onStart() {
    ChangeToSpecific(1);
    // ChangeToSpecific has already set this when panel 1 exists; it matters only when the call
    // above was refused.
    m_currentPanel = 1;
    applyStoredVolume();
    LevelLocking();
}

void MainMenuScript::update() {
    // Read again on each update, so a purchase or reward shows up without anyone telling the menu.
    if (m_Coins) m_Coins->text = std::to_string(Prefs::getInt(PrefKeys::TotalCoins));
}

// 0 counts as never set, so a first start (or a stored 0) plays at full volume.
void MainMenuScript::applyStoredVolume() {
    float volume = Prefs::getFloat(PrefKeys::Volume);
    if (volume == 0) volume = 1;
    engine::AudioListener::setVolume(volume);
    // Applying is not a change by the player: nothing is stored.
    if (m_VolumeSlider) m_VolumeSlider->setValueWithoutNotify(volume);
}

void MainMenuScript::ChangeToSpecific(int Number) {
    // Refused before anything is hidden, so a bad index leaves the current panel up. BackBtn1 on
    // panel 0 ends here, as backTarget gives -1.
    if (Number < 0 || Number >= static_cast<int>(m_Panels.size())) {
        engine::Log::warning("MainMenuScript: no panel " + std::to_string(Number));
        return;
    }
    // Hiding comes first, so asking for the panel already shown still ends with it visible.
    setShown(panel(m_currentPanel), false);
    m_currentPanel = Number;
    setShown(panel(Number), true);
}

int MainMenuScript::backTarget(int panelIndex, ModeSelect mode) {
    // Panel 4 is the one whose target depends on the mode: career goes to 3, free drive to 1.
    // Others than 4 and 5 step down by one, so 3 gives 2.
    if (panelIndex == 4) return mode == ModeSelect::CareerMode ? 3 : 1;
    if (panelIndex == 5) return 1;
    return panelIndex - 1;
}

void MainMenuScript::BackBtn1() {
    click();
    ChangeToSpecific(backTarget(m_currentPanel, m_currentMode));
}

void MainMenuScript::ModeSelectionBtn(int Number) {
    click();
    // These numbers belong to the buttons and are not ModeSelect values: 2 picks CareerMode, whose
    // value is 1. Other numbers only click.
    if (Number == 2) {
        m_currentMode = ModeSelect::CareerMode;
        ChangeToSpecific(3);
        LevelLocking();
    } else if (Number == 1) {
        m_currentMode = ModeSelect::FreeMode;
        ChangeToSpecific(4);
        ActivateCar();
    }
}

void MainMenuScript::ExitBtn() {
    click();
    // Only the main panel opens the question; the log entry and the ad request below happen from
    // any panel.
    if (m_currentPanel == 1) {
        if (engine::SceneObject* question = panel(0))
            if (auto* slide = question->getComponent<PanelupDownAnimation>()) slide->Up();
        ChangeToSpecific(0);
    }
    CustomAnalytics::logLevelStarted("OnExit", "MainMenu");
    if (AdLoadWarning* warning = AdLoadWarning::Instance()) warning->CallAdWarning(AdsMainManagerController::AdType::EXIT, "exit question");
}

void MainMenuScript::ExitYesBtn() {
    CustomAnalytics::logLevelStarted("OnExit", "Yes");
    click();
    engine::Application::quit();
}

void MainMenuScript::ExitNoBtn() {
    click();
    if (engine::SceneObject* question = panel(0))
        if (auto* slide = question->getComponent<PanelupDownAnimation>()) slide->Down();
    ChangeToSpecific(1);
    CustomAnalytics::logLevelStarted("OnExit", "No");
    AdCallingHelper::HideBigBanner();
    ifPresent(AdsMainManagerController::instance, [](auto& ads) { ads.Load_Banner_Ad(); });
}

void MainMenuScript::SettingButton() {
    click();
    if (engine::SceneObject* settings = panel(4))
        if (auto* slide = settings->getComponent<settingpanelAimation>()) slide->come();
    ChangeToSpecific(4);
}

void MainMenuScript::SettingBack() {
    click();
    if (engine::SceneObject* settings = panel(4))
        if (auto* slide = settings->getComponent<settingpanelAimation>()) slide->back();
    // Goes to the main panel in either mode, unlike BackBtn1, which leads from panel 4 to 3 in
    // career mode.
    ChangeToSpecific(1);
}

void MainMenuScript::OnVolumeChange() {
    if (!m_VolumeSlider) return;
    const float volume = m_VolumeSlider->value();
    engine::AudioListener::setVolume(volume);
    Prefs::setFloat(PrefKeys::Volume, volume);
}

void MainMenuScript::RateUsButton() {
    CustomAnalytics::logLevelStarted("MainMenu", "RateUS");
    ZebAdSdk::AGameUtils::rateUsLink();
}

void MainMenuScript::MoreAppsButton() {
    CustomAnalytics::logLevelStarted("MainMenu", "More");
    ZebAdSdk::AGameUtils::moreAppsLink();
}
