#pragma once
// Registers the build list, templates and state-dump sections of the game.
void registerGameContent();
