/*
 * Holds the splash's transition table as a pure function: the phase and the view go in, and the
 * next phase and step come out. The caller stores the phase and runs the step, so nothing here
 * keeps state.
 */
#include "startup/splash_phase.h"

using ZebAdSdk::XML;

std::string_view phaseName(SplashPhase phase) {
    switch (phase) {
    case SplashPhase::Local: return "Local";
    case SplashPhase::AGlobal: return "AGlobal";
    case SplashPhase::Global: return "Global";
    case SplashPhase::Leaving: return "Leaving";
    case SplashPhase::Waiting: return "Waiting";
    case SplashPhase::TimedOut: return "TimedOut";
    }
    return "?";
}

// Counter 1 means failed and 2 arrived; other values count as still pending.
FetchOutcome fetchOutcome(int loadCounter) {
    switch (loadCounter) {
    case 1: return FetchOutcome::Failed;
    case 2: return FetchOutcome::Arrived;
    default: return FetchOutcome::Pending;
    }
}

SplashTransition nextTransition(SplashPhase from, const SplashView& v) {
    using P = SplashPhase;
    using S = SplashStep;
    // The reader moves the kind on as each document completes: AGlobal once the local one is read,
    // Global once the account one is.
    const bool localRead = v.document == XML::AGlobal;
    const bool accountRead = v.document == XML::Global;
    // Tested before the table, so a due timer wins over a document that completes in the same
    // frame. TimedOut is excluded so that it fires once.
    if (from != P::TimedOut && v.timerDue) return {P::TimedOut, S::LeaveOnTimer};
    switch (from) {
    case P::Local:
        // If the account document is already read, Local goes straight to Global without asking
        // for it.
        if (accountRead && v.globalAddress) return {P::Global, S::FetchGlobal};
        if (localRead && v.accountAddress) return {P::AGlobal, S::FetchAccount};
        break;
    case P::AGlobal:
        if (accountRead && v.globalAddress) return {P::Global, S::FetchGlobal};
        if (localRead && v.accountAddress && v.fetch == FetchOutcome::Failed)
            return {P::Leaving, S::LeaveWithoutAccount};
        break;
    case P::Global:
        if (v.fetch == FetchOutcome::Failed) return {P::Waiting, S::StayWithoutGlobal};
        if (v.fetch == FetchOutcome::Arrived) return {P::Waiting, S::TakeGlobal};
        break;
    case P::Leaving:
    case P::Waiting:
    case P::TimedOut: break;
    }
    return {from, S::None};
}
