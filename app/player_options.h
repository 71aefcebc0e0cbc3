#pragma once
// Command-line options of the stunt-game player.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

struct ScreenshotRequest {
    double time;
    std::string file;
};

struct PlayerOptions {
    bool headless = false;
    bool help = false;
    double seconds = 0;   // 0: until quit
    long frames = 0;      // 0: no limit
    double fixedDt = 0;   // > 0: deterministic run on a manual clock
    std::string inputScript;
    std::string dumpState;
    std::string scene;    // start in this scene instead of build index 0
    std::vector<ScreenshotRequest> screenshots;
    bool showFps = false;
    bool consoleLog = false;  // the system's debug lines on the console too, not only in the log file
    bool lintLayout = false;  // build every screen at the window size, report layout faults, exit
    int windowWidth = 1280, windowHeight = 720;
    engine::EngineConfig engine;
};

// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<PlayerOptions> parsePlayerOptions(int argc, char** argv, std::string& error);
std::string playerUsage();
