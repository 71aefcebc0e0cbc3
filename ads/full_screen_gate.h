#pragma once
// One full-screen surface at a time: a network's full-screen ad, a house-ad scene (GIF or
// picture) or the popup dialog. Whoever would open another asks here first and, while one is up
// or on its way, waits or passes as it would for a network that is not ready. While one is up
// or opening, the game behind it reads no input (engine::Input's cover query is this gate).
#include <string>

// The surface up now or about to open ("AdMob interstitial", "gif house ad"), or "" when none.
std::string fullScreenSurfaceUp();
// A surface that opens on a later frame (a scene loading, a show routine) holds the gate from now.
void fullScreenSurfaceOpening(const std::string& name);
// The announced surface will not come after all (its show was refused): the gate is free again.
void fullScreenSurfaceWithdrawn();
