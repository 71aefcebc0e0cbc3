#pragma once
// The player settings a run may set with --set: the keys of the shipped player-settings.ini and
// the ones the game reads with a built-in default. A key outside both is a typo the run would
// otherwise ignore in silence.
#include <string>
#include <vector>

// `iniKeys` are the keys the loaded settings file holds.
std::vector<std::string> knownSettingNames(const std::vector<std::string>& iniKeys);
