#include "ads/full_screen_gate.h"

#include "ads/ad_timeline.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace {

// Frames an announced surface holds the gate before it is on screen (a scene loads in one).
constexpr long kOpeningFrames = 5;

struct Opening {
    std::string name;
    long frame = -1;
};

Opening& opening() {
    static Opening o;
    return o;
}
const engine::KeepsInitialValues kOpeningAtStart{opening()};

// Whatever is up here takes the keys, the controller and the tilt from the game behind it.
[[maybe_unused]] const bool kCoversInput = (engine::Input::setCoverQuery(&fullScreenSurfaceUp), true);

}  // namespace

std::string fullScreenSurfaceUp() {
    for (const AdTimeline::Surface& s : AdTimeline::surfacesNow())
        if (s.fullScreen) return s.name();
    const Opening& o = opening();
    const long now = engine::Time::frameCount();
    if (o.frame >= 0 && o.frame <= now && now - o.frame <= kOpeningFrames) return o.name + " (opening)";
    return {};
}

void fullScreenSurfaceOpening(const std::string& name) { opening() = {name, engine::Time::frameCount()}; }

void fullScreenSurfaceWithdrawn() { opening() = {}; }
