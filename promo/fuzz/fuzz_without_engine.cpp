// The GIF cache fuzz target runs the cache with no engine at all: nothing is booted, so its worker
// never waits for frames in lockstep. These stand in for the two engine calls the worker asks.
#include "engine/core/clock.h"
#include "engine/core/engine.h"

namespace engine {

bool Engine::booted() { return false; }

Clock& Engine::clock() {
    static WallClock clock;
    return clock;
}

}  // namespace engine
