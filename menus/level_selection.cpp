/*
 * Opens the levels up to the stored unlocked number, then takes the player from a chosen level to
 * the driving scene. Choosing and starting are separate steps: LoadLevel stores the choice and
 * reveals the play button, and play shows the loading object and loads the scene a second later.
 */
#include "menus/level_selection.h"

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/button.h"
#include "menus/bubble_effect.h"
#include "sdk/pref_keys.h"

using engine::Prefs;

namespace {
void show(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (o) o->setActive(shown);
}
}  // namespace

engine::SceneObject* LevelSelection::holder(int level) const {
    // Stored numbers can exceed the authored buttons, so callers must expect nullptr.
    if (level < 0 || level >= static_cast<int>(levelsHolder.size())) return nullptr;
    return levelsHolder[static_cast<std::size_t>(level)].get();
}

void LevelSelection::onCreate() {
    engine::Application::setNeverSleep(true);
    instance = this;
    if (Prefs::getInt(PrefKeys::UnlockedLevel) == 0) Prefs::setInt(PrefKeys::UnlockedLevel, 0);
    unlockLevelNum = Prefs::getInt(PrefKeys::UnlockedLevel);
    // The bound is inclusive because levels count from 0: a stored 2 opens levels 0, 1 and 2.
    for (int i = 0; i <= unlockLevelNum; ++i) {
        engine::SceneObject* level = holder(i);
        if (!level) break;  // a stored level beyond the authored buttons
        // The lock must stay the second child of each level object, since it is found by position.
        if (engine::SceneObject* lock = level->child(1)) lock->setActive(false);
        if (auto* button = level->getComponent<engine::Button>()) button->interactable = true;
    }
    if (engine::SceneObject* newest = holder(unlockLevelNum))
        if (auto* pulse = newest->getComponent<bubbleEffect>()) pulse->setEnabled(true);
    if (TotalEarning) TotalEarning->text = std::to_string(Prefs::getInt(PrefKeys::TotalEarning));
    show(PlayButton, false);
}

void LevelSelection::onStart() {
    engine::Time::setTimeScale(1);
    levelNumber = 1;
}

void LevelSelection::LoadLevel(int levelNum) {
    // A locked level leaves both the stored choice and the play button as they were.
    if (unlockLevelNum < levelNum) return;
    Prefs::setInt(PrefKeys::Level, levelNum);
    show(PlayButton, true);
}

void LevelSelection::play() {
    show(loading, true);
    // The reference lets the delayed call do nothing if this component is gone by then.
    engine::Ref<LevelSelection> self(this);
    invoke(1.0f, [self] {
        if (self) self->PlayOnDelay();
    });
}

void LevelSelection::PlayOnDelay() { engine::Scenes::load("GamePlay"); }

void LevelSelection::Bact_To_VS() {
    show(loading, true);
    engine::Scenes::load("vehicleSelection");
}
