#include "menus/main_menu_prefab.h"

#include "engine/core/application.h"
#include "engine/core/time.h"

void MainMenuPrefab::onStart() {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    engine::Time::setTimeScale(1);
    mainmenufirst = false;
}
