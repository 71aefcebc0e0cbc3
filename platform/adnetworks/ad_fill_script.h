#pragma once
// Fill scripts: what each network answers, load by load, for repeatable runs and tests.
//
//   # network format: answer, answer, ...   (the last answer repeats)
//   admob interstitial: no-fill, fill
//   fb rewarded: error, fill@2.5              # "@S": the load answers after S seconds
//   unityad *: fill@0.2                       # "*": every format of the network
//   * native: no-fill
//
// Networks: "admob", "fb", "unityad" or "*". Formats: "interstitial", "banner", "big-banner",
// "rewarded", "native" or "*". Answers: "fill", "no-fill" (fails with "No fill"), "error" (fails
// with "Network Error"), "refuse" (fills, but the network refuses to show that ad the first time). Without "@S" an answer takes the run's ad_load_seconds. A later line
// replaces an earlier one for the same network and format, so "* *: no-fill" first sets a default.
#include <string>
#include <vector>

#include "platform/adnetworks/ad_networks.h"

namespace platform {

struct AdFillScriptLine {
    AdNetwork network;
    AdFormat format;
    std::vector<AdFillRule> answers;
};

struct AdFillScript {
    std::vector<AdFillScriptLine> lines;  // one per network and format, wildcards expanded
    std::vector<std::string> errors;      // "line N: ..." for each line that was skipped
};

AdFillScript parseAdFillScript(const std::string& text, double defaultLoadSeconds);

}  // namespace platform
