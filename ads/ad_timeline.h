#pragma once
// The ad timeline: one record per ad moment, for ad operations, testers and the invariant checks.
//
// A moment opens where the game asks for an ad (a screen's fixed moment, a banner or rewarded
// video request, a native panel, a house ad). While it is in scope (a Scope object on the stack,
// or the manager's walk), the networks asked, their readiness and answers, and notes land in it.
// What reached the screen is not taken on trust: at the end of every frame the surfaces on
// screen (full-screen ads, house-ad overlays, the popup dialog, banners, native panels) are
// sampled, and a surface that appeared is given to the newest open moment that expects its kind,
// or else to a moment of its own ("unasked"). A moment whose walk ended without a surface within
// a short grace is resolved as nothing, with the reason it gathered. A moment ends when its last
// surface has left; then it is written as one JSON line to "ad-timeline.jsonl" in the persistent
// data folder. Fields whose names contain "real" are wall-clock values; every other field repeats
// exactly in a run on the manual clock with the same seed.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/image/texture.h"

namespace engine {
class JsonWriter;
}

class AdTimeline {
public:
    // What kind of surface a moment waits for.
    enum class Expect { FullScreen, Banner, NativePanel, None };

    struct Surface {
        std::string kind;     // "interstitial", "rewarded video", "banner", "big banner", "native panel",
                              // "gif house ad", "picture house ad", "popup dialog"
        std::string network;  // "Audience Network", "AdMob", "Unity Ads", or "house"
        std::string detail;   // unit id, object path or house content
        engine::Rect rect;    // canvas units, origin bottom-left
        bool fullScreen = false;
        std::string key() const { return kind + "|" + network + "|" + detail; }
        // "AdMob interstitial", "gif house ad", "native panel (house content)".
        std::string name() const {
            if (network != "house") return network + " " + kind;
            return kind == "native panel" ? "native panel (house content)" : kind;
        }
    };

    struct Ask {
        std::string network;
        bool ready = false;
        std::string answer;  // "show asked", "load requested", "not ready", "show refused: ..."
    };

    struct Record {
        int id = 0;
        std::string moment, adType, scene;
        long frame = 0;
        double simTime = 0, unscaledTime = 0, realSeconds = 0;
        Expect expect = Expect::FullScreen;
        std::string mode;  // "order", "round robin", or empty
        int list = -1;     // order list (placement id), -1 when none
        std::vector<std::string> order;
        std::vector<std::pair<std::string, int>> countersBefore, countersAfter;
        std::vector<Ask> asked;
        std::vector<std::string> notes;
        bool walked = false;  // the request has been made; the grace for a surface runs
        bool showAsked = false;  // a network, house ad or greeting was asked to come on screen
        long walkedFrame = 0;
        double walkedUnscaled = 0;
        std::string outcome;  // "" while open, "shown", "nothing", "open at exit"
        std::vector<Surface> shown;
        std::vector<double> shownAt;
        std::string reason;
        std::string alreadyUp;  // a surface of the kind asked for, up during the grace, owned by another record
        int surfacesUp = 0;
        double closedSimTime = -1;  // also the exit's time for a surface still up then
        std::string closedHow;
        bool upAtExit = false;
        std::vector<std::pair<std::string, int>> rewards;
        bool written = false;
    };

    // Puts `id` in scope for the asks and notes made while it lives; nests.
    class Scope {
    public:
        explicit Scope(int id);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // A manager walk: joins the moment in scope, or opens its own; when it ends the moment's grace
    // for a surface starts.
    class Walk {
    public:
        Walk(const char* moment, const char* adType, Expect expect);
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        int id() const { return id_; }

    private:
        int id_;
        bool own_;
    };

    // Sets up the per-frame sampling, the network observer and the file (emptied: one run's
    // timeline). Safe to call again after a new boot.
    static void install();
    // Ends what is still open ("open at exit") and writes it. Before the engine shuts down.
    static void finish();
    static void reset();

    static int open(const std::string& moment, const std::string& adType, Expect expect = Expect::FullScreen);
    static int current();  // the moment in scope, 0 when none
    static void ask(const std::string& network, bool ready, const std::string& answer);
    static void note(const std::string& text);
    // The moment in scope asked something to come on screen (a house ad, a greeting); asks that
    // answer "show asked" say so themselves. Only such a moment takes a full-screen surface.
    static void showRequested();
    static void selection(const std::string& mode, int list, std::vector<std::string> order,
                          std::vector<std::pair<std::string, int>> counters);
    static void countersAfter(std::vector<std::pair<std::string, int>> counters);
    // Resolves the moment in scope (or `id`) as nothing, with `reason`.
    static void nothing(const std::string& reason, int id = 0);
    // How the next surface of `kind` to leave the screen left ("closed by itself"); house ads say
    // so before they close.
    static void closing(const std::string& kind, const std::string& how);
    // A reward credited: goes to the moment of the rewarded video that earned it.
    static void reward(const std::string& key, int amount);

    // Higher layers add the surfaces they own (native panels); called at every sample.
    using SurfaceProbe = std::function<void(std::vector<Surface>&)>;
    static void addSurfaceProbe(SurfaceProbe probe);
    // What is on screen now, sampled afresh.
    static std::vector<Surface> surfacesNow();
    // Others that follow the screen (pacing) are handed each end-of-frame sample, so the
    // surfaces are looked at once a frame.
    using SampleListener = std::function<void(const std::vector<Surface>&)>;
    static void addSampleListener(SampleListener listener);
    // Runs the end-of-frame sampling (the installed hook calls it).
    static void sample();

    static const std::deque<Record>& records();
    static const Record* find(int id);
    static std::string toJson(const Record& record);
    // One readable line: time, moment, networks asked, outcome ("  51.14 s  level start [GP] ...").
    static std::string line(const Record& record);
    // The networks asked, each distinct answer once with its count: "fb not ready (load requested) x3".
    static std::string askedSummary(const Record& record);
    static void writeDump(engine::JsonWriter& json);  // the "timeline" part of the "ads" dump section

    // Frames a walked full-screen moment waits for its surface (a house-ad scene loads on a later
    // frame); unscaled seconds a banner or native moment waits for its load to answer.
    static constexpr long kFullScreenGraceFrames = 10;
    static constexpr double kLoadGraceSeconds = 5.0;
    // Why a moment still waiting for its ad when the app closed showed nothing.
    static constexpr const char* kAppClosedFirst = "the app closed while the moment waited for its ad";
};
