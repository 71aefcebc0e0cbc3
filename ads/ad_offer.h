#pragma once
// One offer of a moment to a network during a manager's walk, as the ad timeline records it.
// A full-screen offer to a ready network is held back while another full-screen surface is up:
// the ad stays loaded for a later moment; an ordered walk goes on as for a network that is not
// ready, and the rotation ends its turn without counting a miss.
#include <string>

#include "ads/ad_timeline.h"
#include "ads/full_screen_gate.h"

enum class Offer { Show, Load, Hold };

inline Offer offerTo(const std::string& network, bool ready, bool fullScreen = true,
                     const char* notReady = "load requested") {
    if (!ready) {
        AdTimeline::ask(network, false, notReady);
        return Offer::Load;
    }
    if (fullScreen) {
        if (const std::string up = fullScreenSurfaceUp(); !up.empty()) {
            AdTimeline::ask(network, true, "held back: " + up + " is up");
            return Offer::Hold;
        }
    }
    AdTimeline::ask(network, true, "show asked");
    return Offer::Show;
}
