#pragma once
// How the windowed player runs.
#include <string>
#include <vector>

namespace engine {

struct ScreenshotRequest {
    double time = 0;   // simulated seconds (Time::time); the first frame at or after it is saved
    std::string file;  // PNG path
};

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    double maxSeconds = 0;  // unscaled seconds; 0 = no limit
    long maxFrames = 0;     // 0 = no limit
    // > 0 with an engine booted on a ManualClock: every frame advances exactly this much, so a run
    // is the same frame by frame (screenshots at a time T always show the same frame).
    double fixedDt = 0;
    std::vector<ScreenshotRequest> screenshots;
    bool quitAfterScreenshots = false;  // stop once the last screenshot is written
    bool showFps = false;               // the F3 overlay from the start
    bool hidden = false;                // no visible window (benchmarks)
    double displayWaitSeconds = 5;      // for a display server that does not answer yet
    std::string title = "Stunt Car Extreme";
};

}  // namespace engine
