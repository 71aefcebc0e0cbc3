#pragma once
// The standard player journey, run headless on the manual clock: consent, splash, menu, level 1
// started and finished, next, pause, resume, home, the exit question answered "No". It serves a
// configuration document set from its own loopback server, fills ads as a fill script says, and
// returns the ad timeline with the invariant checks over it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ads/ad_timeline.h"
#include "app/journey/journey_driver.h"

struct JourneyOptions {
    std::string buildAssetsDir;  // <build>/assets: streaming assets, backend root, settings
    std::string docsDir;         // local.xml, account.xml, global.xml (plain or encrypted); empty: shipped
    std::string fillScript;      // a fill script file; empty: every network fills
    std::string dataDir;         // the run's persistent-data folder; empty: a fresh temporary one
    std::map<std::string, std::string> settings;      // --set overrides of the player settings
    std::map<std::string, std::string> docOverrides;  // attribute = value, in every document that has it
    std::uint64_t seed = 1;
    double fixedDt = 0.02;
    double maxSeconds = 600;  // simulated; the journey ends sooner when its steps are done
    bool keepDataDir = false;
    bool offline = false;  // the network unreachable, as a phone without a connection
    bool checkOnly = false;  // read and check the documents and options, run nothing
    JourneyPlan plan;      // what the player does; the default is the standard journey
};

struct JourneyResult {
    bool completed = false;                 // every step of the journey was taken
    std::vector<std::string> steps;         // "12.3 s  click "OK"" ...
    std::vector<std::string> violations;    // invariant checks that failed, one line each
    std::vector<std::string> timeline;      // the records, one JSON line each, in id order
    std::vector<std::string> lines;         // the records, one readable line each (AdTimeline::line)
    std::string storeDump;                  // the "store" section of the state dump
    std::string dataDir;
    std::string error;                      // set when the journey could not start
    bool badUsage = false;                  // ... because an option names something that does not exist
    double playSeconds = 0;                 // unscaled seconds from the start to the end of the run
    double fullScreenSeconds = 0;           // unscaled seconds a full-screen surface was up
    double lockedSeconds = 0;               // unscaled seconds the next tap's button was covered or locked
    double heldSeconds = 0;                 // unscaled seconds a tap made during a button's lock waited for its end
    int videosOffered = 0, videosTapped = 0;  // "Watch a video" buttons seen, and tapped
};

JourneyResult runJourney(const JourneyOptions& options);

