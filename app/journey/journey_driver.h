#pragma once
// Takes the journey's steps one after another, from the engine's begin-frame hook: clicks go
// through the UI hit test like a player's taps, so a covered button is not clicked (the driver
// tries again each frame and says what covered it).
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/button.h"


struct JourneyStep {
    enum class Kind { ClickCaption, ClickObject, WaitScene, Wait };
    Kind kind;
    std::string target;  // caption, object path or scene name; unused by Wait
    double timeout;      // simulated seconds; a Wait waits this long
    bool optional = false;
    std::string what;    // what the step means to a reader
};

// What one player does in a session. The default is the standard journey: level 1 finished,
// level 2 started, one pause and resume in it, then home and "No" at the exit question.
struct JourneyPlan {
    enum class End { Home, Quit };  // after the last level: home and the exit question, or the app closed in the level
    enum class Exit { No, Yes };    // the exit question's answer; "Yes" closes the app
    int levels = 1;                 // levels finished one after another (NEXT after each)
    int pauses = 1;                 // pause and resume in the level after the last finished one
    End end = End::Home;
    Exit exit = Exit::No;
    bool watchVideo = false;        // taps "Watch a video: +100" wherever a screen offers it
    bool returning = false;         // a later start of the same install: consent is on record, and
                                    // the career goes on from the highest open level
    int rounds = 1;                 // the career, from level 1, played again this many times in one
                                    // session (home and "No" after each): a long session in one process

    // "levels=3,pauses=0,end=home|quit,exit=no|yes,video=0|1,return=0|1,rounds=N"; keys left out keep their defaults.
    // False (and `error`) on an unknown key or a bad value.
    static bool parse(const std::string& text, JourneyPlan& plan, std::string& error);
    std::string text() const;  // the same form, every key
};

class JourneyDriver {
public:
    explicit JourneyDriver(std::vector<JourneyStep> steps, bool watchVideo = false)
        : steps_(std::move(steps)), watchVideo_(watchVideo) {}
    // Runs once per frame; quits the application when the last step is done or a required step
    // timed out.
    void frame();
    bool finished() const { return next_ >= steps_.size(); }
    bool failed() const { return failed_; }
    const std::vector<std::string>& log() const { return log_; }

    // Unscaled seconds the player could not act: a full-screen surface was up, or the button the
    // next step wants was there but covered or locked.
    double fullScreenSeconds() const { return fullScreenSeconds_; }
    double lockedSeconds() const { return lockedSeconds_; }
    // Unscaled seconds a tap the player made on a locked button waited for the lock's end (the
    // player had acted; the game had not yet).
    double heldSeconds() const { return heldSeconds_; }
    int videosOffered() const { return videosOffered_; }  // "Watch a video" buttons that came up
    int videosTapped() const { return videosTapped_; }

    static std::vector<JourneyStep> standardJourney() { return planJourney(JourneyPlan{}); }
    static std::vector<JourneyStep> planJourney(const JourneyPlan& plan);
    static constexpr double kSettleSeconds = 1.0;  // between steps: panels slide, ads come up
    static constexpr double kCoveredWaitSeconds = 60.0;  // at most, for an optional step's covered target
    static constexpr const char* kVideoCaption = "Watch a video: +100";

private:
    enum class Attempt { Done, NotYet, Blocked };
    Attempt attempt(const JourneyStep& step);
    void done(const std::string& line);
    void meter(double now, bool blocked);
    void offerVideo();
    bool tapHeld() const;

    std::vector<JourneyStep> steps_;
    bool watchVideo_ = false;
    std::size_t next_ = 0;
    double stepStarted_ = -1;
    double stepCovered_ = 0;  // seconds an optional step's target was there but covered: not counted
    double settleUntil_ = 0;
    double lastFrame_ = -1;
    std::string lastCover_;
    bool failed_ = false;
    std::vector<std::string> log_;
    double fullScreenSeconds_ = 0, lockedSeconds_ = 0, heldSeconds_ = 0;
    engine::Ref<engine::Button> held_;  // the button of the last tap made during its lock
    bool quitWhenTapMade_ = false;
    int videosOffered_ = 0, videosTapped_ = 0;
    engine::Ref<engine::Button> offered_;  // the last "Watch a video" button seen: one offer per button
    bool offerTapped_ = false;
};
