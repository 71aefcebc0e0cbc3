/*
 * With a network, sets normal time and clears mainmenufirst; without one it changes neither and
 * returns false, so callers can stop too.
 */
#include "gameplay/gameplay_prefab.h"

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "menus/main_menu_prefab.h"

bool GameplayPrefab::startWhenOnline() {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return false;
    engine::Time::setTimeScale(1);
    MainMenuPrefab::mainmenufirst = false;
    return true;
}

void GameplayPrefab::onStart() { startWhenOnline(); }
