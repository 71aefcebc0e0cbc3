#pragma once
// Takes the journey's steps one after another, from the engine's begin-frame hook: clicks go
// through the UI hit test like a player's taps, so a covered button is not clicked (the driver
// tries again each frame and says what covered it).
#include <string>
#include <vector>

struct JourneyStep {
    enum class Kind { ClickCaption, ClickObject, WaitScene, Wait };
    Kind kind;
    std::string target;  // caption, object path or scene name; unused by Wait
    double timeout;      // simulated seconds; a Wait waits this long
    bool optional = false;
    std::string what;    // what the step means to a reader
};

class JourneyDriver {
public:
    explicit JourneyDriver(std::vector<JourneyStep> steps) : steps_(std::move(steps)) {}
    // Runs once per frame; quits the application when the last step is done or a required step
    // timed out.
    void frame();
    bool finished() const { return next_ >= steps_.size(); }
    bool failed() const { return failed_; }
    const std::vector<std::string>& log() const { return log_; }

    static std::vector<JourneyStep> standardJourney();
    static constexpr double kSettleSeconds = 1.0;  // between steps: panels slide, ads come up

private:
    bool attempt(const JourneyStep& step);
    void done(const std::string& line);

    std::vector<JourneyStep> steps_;
    std::size_t next_ = 0;
    double stepStarted_ = -1;
    double settleUntil_ = 0;
    std::string lastCover_;
    bool failed_ = false;
    std::vector<std::string> log_;
};
