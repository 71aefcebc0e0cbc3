#pragma once
// The F3 overlay: frames per second, a graph of the last two seconds of frame times and the
// number of draw calls.
#include <deque>

namespace engine {

class UiRenderer;

class DebugOverlay {
public:
    bool visible = false;
    void recordFrame(double now, double frameSeconds);
    // Queues the overlay into the UI batch (pixels, y down).
    void queue(UiRenderer& ui, int drawCalls) const;
    double framesPerSecond() const;

private:
    struct Sample {
        double at, seconds;
    };
    std::deque<Sample> samples_;
};

}  // namespace engine
