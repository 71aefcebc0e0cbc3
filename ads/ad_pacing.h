#pragma once
// Pacing of the full-screen ads the game puts up by itself (interstitials, house ads, the start-up
// popup and home ad), as the configuration sets it (MarqelAds; 0 paces nothing): a minimum time
// between two, a cap per session, and a minimum time from a level end to the next level start's
// ad. A paced moment is a deliberate hold, not a miss: the caller shows nothing, asks no network
// and counts nothing. Rewarded videos are the player's own choice, so they neither count nor wait.
//
// It reads the ad timeline's end-of-frame look at the screen (no look of its own): each such surface that appears counts towards
// the cap, and the last one leaving the screen starts the gap. Times are unscaled, so a pause or a
// popup that stops the game clock does not stretch the gap.
#include <string>
#include <vector>

#include "ads/ad_timeline.h"

class AdPacing {
public:
    // Listens to the timeline's end-of-frame sample (AdTimeline::install first); again after a new boot.
    static void install();
    // Why a full-screen ad for `moment` waits now ("paced (12 s since the last)"), or "" when it
    // may come. While one is up the full-screen gate holds the moment, so pacing says nothing. A
    // "level end" moment starts the gap to the next "level start".
    static std::string hold(const std::string& moment);
    // What the timeline saw on screen at the end of this frame.
    static void sample(const std::vector<AdTimeline::Surface>& onScreen);
};
