#pragma once
// The canvas a house ad scene builds on: loaded additively over any scene, above the game's UI and
// the "ad loading" overlay, below the networks' own full-screen ads (which therefore still cover
// it), with a dark backdrop that takes every tap around the ad so the screen underneath is not
// played.
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"

engine::Canvas* makeHouseAdOverlay(engine::Scene& scene, const std::string& canvasName);
