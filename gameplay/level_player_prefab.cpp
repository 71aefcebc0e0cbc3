/*
 * Hands the component's start on to GameplayPrefab::startWhenOnline().
 */
#include "gameplay/level_player_prefab.h"

#include "gameplay/gameplay_prefab.h"

void LevelPlayerPrefab::onStart() { GameplayPrefab::startWhenOnline(); }
