#pragma once
// The "ads" section of --dump-state: what each network has loaded, the managers' counters, the ad
// surfaces on screen with their rectangles, and the ad timeline's totals.
void registerAdStateDump();
