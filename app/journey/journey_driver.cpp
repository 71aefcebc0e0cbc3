/*
 * Turns a plan text into a list of steps and takes them one by one through the game's own buttons.
 * JourneyPlan::parse checks the text, planJourney spells it out as steps, and frame() tries the
 * current step through attempt(). A step that succeeds goes through done(), which logs it, moves
 * on and sets a pause before the next. Optional steps are skipped when their time runs out, while
 * another tap or scene wait that runs out fails the journey. Offered videos are handled beside the
 * plan, between its steps.
 */
#include "app/journey/journey_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "ads/ad_timeline.h"
#include "app/near_miss.h"

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "sdk/pref_keys.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

// The level step of a returning start: whichever level is the highest open one then.
constexpr const char* kHighestOpenLevel = "Levels/Level@open";

// Pads the number to seven characters so that log lines align: 12.3 becomes "  12.30 s  ".
std::string stamp(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%7.2f s  ", t);
    return buf;
}

// Tries the exact path first, then takes the first active object whose path ends with the given
// text. So "Levels/Level1" finds a button deep in a canvas but not Level10. The match need not
// begin at a slash, so a target needs enough of its path to be unique.
engine::SceneObject* findObject(const std::string& path) {
    if (engine::SceneObject* o = engine::SceneObject::find(path)) return o;
    engine::SceneObject* found = nullptr;
    engine::SceneObject::forEachObject([&](engine::SceneObject& o) {
        if (!found && o.activeInHierarchy()) {
            const std::string p = o.path();
            if (p.size() >= path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0) found = &o;
        }
    });
    return found;
}

// What a player could tap instead, for the failure line.
std::string captionsOnScreen() {
    // Lists each usable button by its first visible, non-empty text, so a button with several
    // texts appears once and one without text not at all.
    std::string list;
    for (engine::Button* b : engine::SceneObject::findObjectsOfType<engine::Button>()) {
        if (!b->object().activeInHierarchy() || !b->isInteractable()) continue;
        for (const engine::Text* t : b->object().getComponentsInChildren<engine::Text>())
            if (t->isActiveAndEnabled() && !t->text.empty()) {
                list += " \"" + t->text + "\"";
                break;
            }
    }
    return list.empty() ? " none" : list;
}

}  // namespace

// Items change the plan as they are read, so after a false return it may be partly changed. Keys
// not named keep their values, empty items are skipped, and a repeated key takes its last value.
bool JourneyPlan::parse(const std::string& text, JourneyPlan& plan, std::string& error) {
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        if (item.empty()) continue;
        const auto eq = item.find('=');
        const std::string key = item.substr(0, eq), value = eq == std::string::npos ? "" : item.substr(eq + 1);
        // Accepts whole numbers from 0 to 100. The end pointer rejects trailing characters, as in
        // "3x", and an overflowing number comes back from strtol far outside the range.
        auto count = [&](int& out) {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 0 || n > 100) return false;
            out = static_cast<int>(n);
            return true;
        };
        bool ok = true;
        if (key == "levels") ok = count(plan.levels);
        else if (key == "pauses") ok = count(plan.pauses);
        else if (key == "end" && (value == "home" || value == "quit")) plan.end = value == "home" ? End::Home : End::Quit;
        else if (key == "exit" && (value == "no" || value == "yes")) plan.exit = value == "no" ? Exit::No : Exit::Yes;
        else if (key == "video" && (value == "0" || value == "1")) plan.watchVideo = value == "1";
        else if (key == "return" && (value == "0" || value == "1")) plan.returning = value == "1";
        else if (key == "rounds") ok = count(plan.rounds) && plan.rounds >= 1;
        else ok = false;
        if (!ok) {
            // A bad value for a known key and an unknown key both end here; only the unknown key
            // gets the near-miss message.
            const std::vector<std::string> keys = {"levels", "pauses", "end", "exit", "video", "return", "rounds"};
            const bool knownKey = std::find(keys.begin(), keys.end(), key) != keys.end();
            error = (knownKey ? "not a plan item: \"" + item + "\"" : noSuchName(key, "plan key", keys)) +
                    " (levels=N, pauses=N, end=home|quit, exit=no|yes, video=0|1, return=0|1, rounds=N)";
            return false;
        }
    }
    // The pauses and the way out happen in the level after the last one finished: from level 1
    // that is at most level 15, the last of the career (its NEXT goes back to the menu).
    if (!plan.returning && plan.levels > 14) {
        error = "levels=" + std::to_string(plan.levels) +
                ": the career has 15 levels, and the plan pauses and leaves in the level after the last one finished: at most 14";
        return false;
    }
    if (plan.rounds > 1 && (plan.end != End::Home || plan.exit != Exit::No)) {
        error = "rounds=" + std::to_string(plan.rounds) + " needs end=home and exit=no: the app must stay open between rounds";
        return false;
    }
    return true;
}

// Writes the form that parse() reads. The return and rounds items appear only when on or above 1,
// so reading the text back needs a plan that starts with returning off and one round.
std::string JourneyPlan::text() const {
    return "levels=" + std::to_string(levels) + ",pauses=" + std::to_string(pauses) +
           ",end=" + (end == End::Home ? "home" : "quit") + ",exit=" + (exit == Exit::No ? "no" : "yes") +
           ",video=" + (watchVideo ? "1" : "0") + (returning ? ",return=1" : "") +
           (rounds > 1 ? ",rounds=" + std::to_string(rounds) : "");
}

namespace {

// From "Career" to the last planned pause of one round through the levels. `again` marks the
// steps of a later round.
void appendCareer(std::vector<JourneyStep>& steps, const JourneyPlan& plan, bool highestOpen, const std::string& again) {
    using K = JourneyStep::Kind;
    // The fields are kind, target, time limit in seconds, optional and log text. For a Wait step
    // the limit is the length of the wait itself.
    steps.insert(steps.end(), {
        {K::ClickCaption, "Career", 30, false, "career" + again},
        {K::ClickObject, highestOpen ? kHighestOpenLevel : "Levels/Level0", 15, false,
         (highestOpen ? "the highest open level" : "level 1") + again},
        {K::ClickCaption, "Continue", 15, false, "on to the cars" + again},
        {K::ClickCaption, "Select", 15, false, "car 0: select" + again},
        {K::WaitScene, "MySceneMobile", 30, false, "level started" + again},
    });
    // With levels=2 and pauses=1 this gives NEXT, wait, NEXT, wait, and the pause then falls in
    // the third level played. The 300 seconds have to cover driving a whole level. The numbers in
    // the log count levels played in this round, also when it began at a higher one.
    for (int level = 1; level <= plan.levels; ++level) {
        steps.push_back({K::ClickCaption, "NEXT", 300, false, "level " + std::to_string(level) + " finished: next" + again});
        steps.push_back({K::Wait, "", 10, false, "level " + std::to_string(level + 1) + " started" + again});
    }
    for (int pause = 1; pause <= plan.pauses; ++pause) {
        const std::string nth = (pause == 1 ? "" : " " + std::to_string(pause)) + again;
        steps.push_back({K::ClickObject, "DrivingPanel/Pause", 20, false, "pause" + nth});
        steps.push_back({K::ClickCaption, "RESUME", 20, false, "resume" + nth});
        steps.push_back({K::Wait, "", 3, false, "drive on" + again});
    }
}

}  // namespace

// Builds the full list up front, so the run itself makes no choice beyond skipping optional steps.
// A returning player has no consent steps.
std::vector<JourneyStep> JourneyDriver::planJourney(const JourneyPlan& plan) {
    using K = JourneyStep::Kind;
    std::vector<JourneyStep> steps;
    if (!plan.returning)
        steps = {{K::ClickObject, "TickButton", 30, false, "consent: tick the box"}, {K::ClickCaption, "OK", 10, false, "consent: OK"}};
    // The four optional prompts are tried in this order, each for its own time. If none appears,
    // the journey spends 8 + 5 + 5 + 5 = 23 seconds on them, besides the pauses between steps.
    steps.insert(steps.end(), {
        {K::WaitScene, "MyMainMenu", 150, false, "splash done: the main menu"},
        {K::ClickCaption, "Let's ride", 8, true, "welcome gift"},
        {K::ClickCaption, "Later", 5, true, "rating prompt: later"},
        {K::ClickCaption, "Claim", 5, true, "daily reward: claim"},
        {K::ClickObject, "DailyRewardPanel/CloseButton", 5, true, "daily reward: close"},
    });
    for (int round = 1; round <= plan.rounds; ++round) {
        const bool first = round == 1;
        const std::string again = first ? "" : " (round " + std::to_string(round) + ")";
        // Only the first round of a returning plan opens the highest level; later rounds start
        // from level 1 again.
        appendCareer(steps, plan, first && plan.returning, again);
        // Quitting leaves from inside the level, so neither the way home nor a further round is
        // planned.
        if (plan.end == JourneyPlan::End::Quit) {
            steps.push_back({K::Wait, "", 5, false, "the player closes the app"});
            return steps;
        }
        // The way home goes through the pause panel, so this is one pause more than the plan
        // counts: pauses=2 makes three.
        steps.insert(steps.end(), {
            {K::ClickObject, "DrivingPanel/Pause", 20, false, (plan.pauses > 0 ? "pause again" : "pause") + again},
            {K::ClickCaption, "HOME", 20, false, "home" + again},
            // Today's reward was claimed on the way in: the panel does not open by itself again.
            {K::WaitScene, "MyMainMenu", 30, false, "back in the menu" + again},
            {K::ClickCaption, "Exit", 30, false, "exit question" + again},
        });
        if (plan.exit == JourneyPlan::Exit::Yes) {
            steps.push_back({K::ClickCaption, "Yes", 20, false, "exit question: yes"});
            return steps;
        }
        steps.push_back({K::ClickCaption, "No", 20, false, "exit question: no" + again});
    }
    // Keeps the game running for 8 more seconds after the last tap, so that what the tap set off
    // still falls within the run.
    steps.push_back({K::Wait, "", 8, false, "settle"});
    return steps;
}

// Closes the current step, whether taken or given up as not offered, and clears what was tracked
// for it.
void JourneyDriver::done(const std::string& line) {
    log_.push_back(stamp(engine::Time::unscaledTime()) + line);
    engine::Log::info("Journey: " + line);
    ++next_;
    // A negative start means not yet tried. frame() fills it in at the first try, after the settle
    // pause, so the pause does not count against the step's limit.
    stepStarted_ = -1;
    stepCovered_ = 0;
    // Forgetting the last cover lets the next step log the same object again if it is in the way
    // there too.
    lastCover_.clear();
    settleUntil_ = engine::Time::unscaledTime() + kSettleSeconds;
    if (!finished()) return;
    // A last tap held by a lock is waited for: the app closes once it has been made.
    if (tapHeld()) quitWhenTapMade_ = true;
    else engine::Application::quit();
}

bool JourneyDriver::tapHeld() const {
    const engine::Button* b = held_.get();
    return b && b->clickHeld();
}

namespace {

// The level button of the career's highest open level, read from the store when the step comes.
std::string highestOpenLevelButton() {
    // Level buttons count from 0, so 14 is the fifteenth and last level. The clamp keeps a stored
    // value beyond it, such as 15, on a button of the career.
    return "Levels/Level" + std::to_string(std::clamp(engine::Prefs::getInt(PrefKeys::LevelUnlocked), 0, 14));
}

}  // namespace

// Makes one try and never waits. NotYet means the target is not there, Blocked that it is there
// but cannot be tapped now; frame() treats the two differently when it adds up time.
JourneyDriver::Attempt JourneyDriver::attempt(const JourneyStep& step) {
    using K = JourneyStep::Kind;
    // Only the Wait kind uses this, and it needs stepStarted_ to be set, which frame() does before
    // the call.
    const double waited = engine::Time::unscaledTime() - stepStarted_;
    switch (step.kind) {
        case K::Wait: return waited >= step.timeout ? Attempt::Done : Attempt::NotYet;
        case K::WaitScene: {
            engine::Scene* active = engine::Scenes::active();
            return active && active->name() == step.target ? Attempt::Done : Attempt::NotYet;
        }
        case K::ClickCaption:
        case K::ClickObject: {
            engine::SceneObject* target = nullptr;
            if (step.kind == K::ClickCaption) {
                if (engine::Button* b = engine::EventSystem::findButtonByCaption(step.target)) target = &b->object();
            } else {
                target = findObject(step.target == kHighestOpenLevel ? highestOpenLevelButton() : step.target);
            }
            if (!target || !target->activeInHierarchy()) return Attempt::NotYet;
            // A player waits for what covers the button instead of tapping it by mistake.
            const auto* rt = target->getComponent<engine::RectTransform>();
            const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
            if (!rt) return Attempt::NotYet;
            // The check below needs screen coordinates, so the button's centre is converted
            // through its canvas, or by the standard mapping when it has none.
            const engine::Vec2 centre = canvas ? canvas->canvasToScreen(rt->canvasCenter())
                                               : engine::Canvas::standardToScreen(rt->canvasCenter());
            const engine::Selectable* there = engine::EventSystem::selectableAt(centre);
            // Another selectable at the centre would get the tap instead. The cover is logged only
            // when it changes, otherwise a long ad would add a line every frame.
            if (there && &there->object() != target) {
                if (there->object().path() != lastCover_) {
                    lastCover_ = there->object().path();
                    log_.push_back(stamp(engine::Time::unscaledTime()) + step.what + ": covered by " + lastCover_);
                }
                return Attempt::Blocked;
            }
            auto* button = target->getComponent<engine::Button>();
            if (button && !button->isInteractable()) return Attempt::Blocked;
            // The click reports which object took it; the step counts as done only if that was the
            // target itself.
            engine::Selectable* took = engine::EventSystem::clickObject(*target);
            if (!took || &took->object() != target) return Attempt::Blocked;
            // The tap is made as far as the step goes, but the button may act on it later. Keeping
            // the button lets tapHeld() follow that.
            if (button && button->clickHeld()) held_ = button;
            return Attempt::Done;
        }
    }
    return Attempt::NotYet;
}

// A "Watch a video" button is counted once as an offer; where the plan watches videos it is
// tapped, once, when nothing covers it. The plan's step then starts its wait afresh.
void JourneyDriver::offerVideo() {
    engine::Button* button = engine::EventSystem::findButtonByCaption(kVideoCaption);
    if (!button || !button->object().activeInHierarchy()) return;
    // A different button is a new offer, counted once and open to one tap; the same button seen in
    // later frames changes nothing.
    if (!(offered_ == button)) {
        offered_ = button;
        offerTapped_ = false;
        ++videosOffered_;
    }
    if (!watchVideo_ || offerTapped_) return;
    // Borrows attempt() for its cover and lock checks. The limit of 0 has no effect, as attempt()
    // reads it only for Wait steps, so a blocked video button is simply tried again in a later
    // frame.
    const JourneyStep watch{JourneyStep::Kind::ClickCaption, kVideoCaption, 0, true, "rewarded video: watch"};
    if (attempt(watch) != Attempt::Done) return;
    offerTapped_ = true;
    ++videosTapped_;
    const double now = engine::Time::unscaledTime();
    log_.push_back(stamp(now) + watch.what);
    // The pause is set here because this tap does not go through done(), which would also move the
    // plan on to its next step.
    settleUntil_ = now + kSettleSeconds;
    stepStarted_ = -1;
    stepCovered_ = 0;
}

// The order matters: the time totals come first, so they grow during settle pauses too, then the
// video offer, and last the plan's step.
void JourneyDriver::frame() {
    const double now = engine::Time::unscaledTime();
    // The first frame has no earlier one to measure from and counts as 0 seconds.
    const double dt = lastFrame_ < 0 ? 0 : now - lastFrame_;
    lastFrame_ = now;
    if (finished() || failed_) return;
    bool fullScreen = false;
    for (const auto& s : AdTimeline::surfacesNow()) fullScreen = fullScreen || s.fullScreen;
    if (fullScreen) fullScreenSeconds_ += dt;
    if (tapHeld()) {
        heldSeconds_ += dt;
    } else if (quitWhenTapMade_) {
        quitWhenTapMade_ = false;
        engine::Application::quit();
    }
    if (now < settleUntil_) return;
    // Offers are looked for only while no full-screen surface is up.
    if (!fullScreen) offerVideo();
    // Tested again because offerVideo() may just have tapped and moved the pause; without this the
    // plan's step could tap in the same frame.
    if (now < settleUntil_) return;
    const JourneyStep& step = steps_[next_];
    if (stepStarted_ < 0) stepStarted_ = now;
    const Attempt result = attempt(step);
    if (result == Attempt::Done) {
        done(step.what);
        return;
    }
    // Frames under a full-screen surface already went into fullScreenSeconds_, so the two totals
    // never share a frame.
    if (result == Attempt::Blocked && !fullScreen) lockedSeconds_ += dt;
    // A prompt that is there but covered (an ad over it) is waited for, not given up as not
    // offered; up to a limit, so that a prompt covered for good still lets the journey go on.
    if (result == Attempt::Blocked && step.optional) stepCovered_ = std::min(kCoveredWaitSeconds, stepCovered_ + dt);
    // Covered time is taken off for optional steps only. A prompt with a limit of 5 that was
    // covered for 12 seconds, if the cap allows that much, is given up 17 seconds after its first
    // try; a required tap gets no such extension. Wait steps never run out here, since reaching
    // their time is their success.
    if (step.kind == JourneyStep::Kind::Wait || now - stepStarted_ - stepCovered_ < step.timeout) return;
    if (step.optional) {
        done(step.what + " (not offered)");
        return;
    }
    // From here on frame() does nothing more, and runJourney reports the run as not completed. The
    // log line names the last cover and the buttons that could have been tapped.
    failed_ = true;
    log_.push_back(stamp(now) + step.what + ": not possible within " + std::to_string(static_cast<int>(step.timeout)) +
                   " s" + (lastCover_.empty() ? "" : " (covered by " + lastCover_ + ")") + "; buttons on screen:" +
                   captionsOnScreen());
    engine::Application::quit();
}
