#pragma once
// Pacing of the full-screen ads the game puts up by itself (interstitials, house ads, the start-up
// popup and home ad), as the configuration sets it (MarqelAds; 0 paces nothing): a minimum time
// between two, a cap per session, and a minimum time from a level end to the next level start's
// ad. A paced moment is a deliberate hold, not a miss: the caller shows nothing, asks no network
// and counts nothing. Rewarded videos are the player's own choice, so they neither count nor wait.
//
// It watches the screen at the end of every frame: each such surface that appears counts towards
// the cap, and the last one leaving the screen starts the gap. Times are unscaled, so a pause or a
// popup that stops the game clock does not stretch the gap.
#include <string>

class AdPacing {
public:
    // The end-of-frame watch; again after a new boot.
    static void install();
    // Why a full-screen ad for `moment` waits now ("paced (12 s since the last)"), or "" when it
    // may come. While one is up the full-screen gate holds the moment, so pacing says nothing. A
    // "level end" moment starts the gap to the next "level start".
    static std::string hold(const std::string& moment);
    // The watch's look at the screen (the installed hook calls it).
    static void sample();
};
