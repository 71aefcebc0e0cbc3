#pragma once
// The fleet's page: one self-contained HTML file (no network, nothing to build) with the run's
// figures, one session's timeline drawn on a time axis with a lane per network and per house-ad
// kind (hover a moment for its record), and, for an A/B run, both sides' figures and the same
// session's two timelines side by side, and B - A of every figure with its interval. The data
// sits in the page as JSON; a small inline script draws it as SVG.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct FleetPageInput {
    nlohmann::json summary;                 // a fleet summary (A's on an A/B page), or null
    nlohmann::json comparison;              // compareSummaries(...), or null
    std::vector<nlohmann::json> timeline;   // one session's records, or empty
    std::string sessionName;                // what the timeline is ("session 000003 of A")
    nlohmann::json summaryB;                // B's summary on an A/B page, or null
    std::vector<nlohmann::json> timelineB;  // the same session under B
    std::string sessionNameB;
};

std::string fleetPage(const FleetPageInput& input);
