// MainMenuScript: the level list and its hand-over to the car turntable.
#include <string>

#include "engine/io/prefs.h"
#include "engine/ui/button.h"
#include "menus/bubble_fast.h"
#include "menus/custom_analytics.h"
#include "menus/levelselection_animation.h"
#include "menus/main_menu_script.h"
#include "sdk/pref_keys.h"

using engine::Prefs;

namespace {

void setShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

// A missing button, or one without a BubbleFast, is passed over, so callers can hand in
// levelButton's result unchecked.
void setPulse(engine::SceneObject* button, bool on) {
    if (!button) return;
    if (auto* pulse = button->getComponent<BubbleFast>()) pulse->setEnabled(on);
}

// The frame of the level that Continue plays: a child "Selected" of its button.
void markSelected(engine::SceneObject* levels, int selected) {
    if (!levels) return;
    // Visits each child so that the old frame goes off as the new one comes on; an index that
    // matches no child leaves no frame shown.
    for (int i = 0; i < levels->childCount(); ++i)
        if (engine::SceneObject* frame = levels->child(i)->findChild("Selected")) frame->setActive(i == selected);
}

}  // namespace

engine::SceneObject* MainMenuScript::levelButton(int level) const {
    return m_Levels ? m_Levels->child(level) : nullptr;
}

// Looks in panel 2 by index, whichever panel is shown, so the slide can be started before the
// panel switch. Null with fewer than three panels.
LevelselectionAnimation* MainMenuScript::levelSlide() const {
    engine::SceneObject* levels = m_Panels.size() > 2 ? m_Panels[2].get() : nullptr;
    engine::SceneObject* content = levels ? levels->child(1) : nullptr;
    return content ? content->getComponent<LevelselectionAnimation>() : nullptr;
}

void MainMenuScript::MainStartBtn() {
    click();
    if (auto* slide = levelSlide()) slide->come();
    ChangeToSpecific(2);
    CustomAnalytics::logLevelStarted("OnPlay", "MainMenu");
}

void MainMenuScript::Back_from_levelselection() {
    CustomAnalytics::logLevelStarted("levelBackBtn", "levelSelection");
    click();
    if (auto* slide = levelSlide()) slide->back();
    // Back_to_carselection shows the list while m_currentPanel stays 3. Going to 2 first makes the
    // list current, so the second call hides it; going straight to 1 would hide panel 3 and leave
    // the list on screen.
    ChangeToSpecific(2);
    ChangeToSpecific(1);
}

// Button 0 is usable as authored; buttons up to "LevelUnlocked" become usable and show their
// marker instead of their lock; only the next level to play pulses. Nothing ever locks a button
// again.
void MainMenuScript::LevelLocking() {
    const int unlocked = Prefs::getInt(PrefKeys::LevelUnlocked);
    for (int i = 1; i < kCareerLevelButtons; ++i) {
        engine::SceneObject* button = levelButton(i);
        if (!button) continue;
        if (unlocked >= i) {
            if (auto* b = button->getComponent<engine::Button>()) b->interactable = true;
            if (engine::SceneObject* marker = button->child(0)) marker->setActive(true);
            if (engine::SceneObject* lock = button->child(1)) lock->setActive(false);
        }
        // Switched off inside the loop, before the call below it starts the new pulse, so an
        // earlier level's pulse does not linger.
        setPulse(button, false);
    }
    setPulse(levelButton(unlocked), true);  // none after the last career level
    markSelected(m_Levels.get(), Prefs::getInt(PrefKeys::LevelSelected));
}

void MainMenuScript::MissionSelection(int Number) {
    click();
    // These go off before the chosen one goes on; in the other order the loop would stop the new
    // pulse again.
    for (int i = 0; i < kCareerLevelButtons; ++i) setPulse(levelButton(i), false);
    setPulse(levelButton(Number), true);
    Prefs::setInt(PrefKeys::LevelSelected, Number);
    markSelected(m_Levels.get(), Number);
    CustomAnalytics::logLevelStarted("LevelSelection", std::to_string(Prefs::getInt(PrefKeys::LevelSelected)));
}

void MainMenuScript::Play() {
    if (auto* slide = levelSlide()) slide->back();
    // Hidden by hand because ChangeToSpecific hides only m_currentPanel, which is still 3 when the
    // list was reached through Back_to_carselection.
    if (m_Panels.size() > 2) setShown(m_Panels[2], false);
    setShown(BG, false);
    ChangeToSpecific(3);
    ActivateCar();
}

void MainMenuScript::Back_to_carselection() {
    click();
    if (auto* slide = levelSlide()) slide->come();
    setShown(BG, true);
    if (m_Panels.size() > 2) setShown(m_Panels[2], true);
    if (m_Panels.size() > 3) setShown(m_Panels[3], false);
}

void MainMenuScript::BackFromCars() {
    // Back_to_carselection plays its own click, so this branch returns before the one below.
    if (m_currentMode == ModeSelect::CareerMode) {
        Back_to_carselection();
        return;
    }
    click();
    setShown(BG, true);
    ChangeToSpecific(1);
}
