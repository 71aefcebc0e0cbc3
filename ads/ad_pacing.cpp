/*
 * Decides whether an automatic full-screen ad must wait. sample keeps the count and the time the
 * screen was last cleared, and hold compares them with the configured limits. Both share one
 * PacingState, so hold sees the screen as of the last sample.
 */
#include "ads/ad_pacing.h"

#include <set>

#include "ads/ad_timeline.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "sdk/marqel_ads.h"

using ZebAdSdk::MarqelAds;

namespace {

struct PacingState {
    std::set<std::string> up;  // keys of the counted surfaces on screen at the last look
    int shown = 0;
    double lastLeft = -1;  // unscaled time the last one left the screen; -1 before the first
    double levelEnd = -1;  // unscaled time the last level end's request came
};

PacingState& state() {
    static PacingState s;
    return s;
}
const engine::KeepsInitialValues kStateAtStart{state()};

bool counts(const AdTimeline::Surface& s) { return s.fullScreen && s.kind != "rewarded video"; }

// The cast drops the fraction: 12.9 becomes "12 s".
std::string wholeSeconds(double seconds) { return std::to_string(static_cast<long>(seconds)) + " s"; }

}  // namespace

void AdPacing::install() { AdTimeline::addSampleListener(&AdPacing::sample); }

void AdPacing::sample(const std::vector<AdTimeline::Surface>& onScreen) {
    PacingState& s = state();
    std::set<std::string> now;
    for (const AdTimeline::Surface& surface : onScreen)
        if (counts(surface)) now.insert(surface.key());
    for (const std::string& key : now)
        if (!s.up.count(key)) ++s.shown;
    // The gap starts only when no counted surface remains; one replacing another in the same
    // sample adds to the count but starts no gap.
    if (!s.up.empty() && now.empty()) s.lastLeft = engine::Time::unscaledTime();
    s.up = std::move(now);
}

std::string AdPacing::hold(const std::string& moment) {
    PacingState& s = state();
    const double now = engine::Time::unscaledTime();
    // Read before a level end overwrites it. The level end is stored ahead of the checks, so it
    // counts even when its own ad is held.
    const double sinceLevelEnd = s.levelEnd < 0 ? -1 : now - s.levelEnd;
    if (moment == "level end") s.levelEnd = now;
    if (!s.up.empty()) return "";
    if (MarqelAds::FullScreenCap > 0 && s.shown >= MarqelAds::FullScreenCap)
        return "capped (" + std::to_string(s.shown) + (s.shown == 1 ? " full-screen ad" : " full-screen ads") + " this session)";
    if (const double since = now - s.lastLeft; s.lastLeft >= 0 && since < MarqelAds::FullScreenMinGap)
        return "paced (" + wholeSeconds(since) + " since the last)";
    if (moment == "level start" && sinceLevelEnd >= 0 && sinceLevelEnd < MarqelAds::LevelStartGapAfterEnd)
        return "paced (" + wholeSeconds(sinceLevelEnd) + " since the level end)";
    return "";
}
