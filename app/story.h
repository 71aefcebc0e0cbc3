#pragma once
// What a run did, one readable line per thing that happened, for a newcomer watching the
// headless demo: the screens reached (the car by its name), what the splash waits for and why it
// ends, the configuration documents read (or why not), each ad moment in plain words with its
// outcome and, for a full-screen ad, when it went; levels finished or failed; every change of the
// coins with what paid them; and at the end the coins, the unlocked levels, what free-drive stunts
// are worth, and where the full log, the ad timeline and the state dump are.
// The system's own debug lines go to the log file only (unless asked for on the console).
#include <functional>
#include <set>
#include <string>

class Story {
public:
    using Print = std::function<void(const std::string& line)>;

    // Starts telling through `print` (default: stdout); call after the engine has booted.
    static void begin(Print print = {});
    // The closing lines; `dumpFile` may be empty.
    static void end(const std::string& dumpFile);
};
