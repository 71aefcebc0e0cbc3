#pragma once
// Where the splash is on its walk through the configuration documents. The walk runs once per
// process, on the first visit of the splash; the safety timer ends it from any phase. The
// splash reads the world once a frame into a SplashView and follows the transition the table
// gives for its phase.
#include <cstdint>
#include <string_view>

#include "sdk/xml_kind.h"

enum class SplashPhase : std::uint8_t {
    Local,     // the local document is being read
    AGlobal,   // the account document was asked for
    Global,    // the account document was read; the global one was asked for
    Leaving,   // the account fetch failed (or the device is offline): the scene goes in 3 s
    Waiting,   // the global fetch reported: the splash stays until the safety timer
    TimedOut,  // the safety timer fired: the scene goes in 1 s
};

std::string_view phaseName(SplashPhase phase);

// The outcome of the last fetch, as the fetch hands it over (MarqelAds::isadIDS_loadcounter).
enum class FetchOutcome : std::uint8_t { Pending, Failed, Arrived };
FetchOutcome fetchOutcome(int loadCounter);

struct SplashView {
    bool timerDue = false;                          // more scaled time spent than the timer's limit
    ZebAdSdk::XML document = ZebAdSdk::XML::Local;  // the reader's document kind
    bool accountAddress = false;                    // the account document's address is known
    bool globalAddress = false;                     // the global document's address is known
    FetchOutcome fetch = FetchOutcome::Pending;
};

// What the splash does as it enters the new phase.
enum class SplashStep : std::uint8_t {
    None,
    FetchAccount,         // privacy text, then the account fetch
    FetchGlobal,          // the global fetch; a fetch refused at once is seen in the same frame
    LeaveWithoutAccount,  // "L": ad start-up, the scene goes in 3 s
    StayWithoutGlobal,    // "L": ad start-up with what the account document gave
    TakeGlobal,           // "G": the promoted icons, then ad start-up
    LeaveOnTimer,         // ad start-up if still armed, "nextscene", the scene goes in 1 s
};

struct SplashTransition {
    SplashPhase to;
    SplashStep step;
    // The step's outcome may already allow the next transition, in this same frame.
    bool looksAgain() const { return step == SplashStep::FetchGlobal; }
};

SplashTransition nextTransition(SplashPhase from, const SplashView& view);
