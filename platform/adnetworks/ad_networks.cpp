/*
 * Simulates three ad networks inside the program: loads that answer after a delay, one full-screen
 * ad at a time, and banners drawn as plain buttons. All of it works on one shared State. load()
 * decides the answer at once and queues it, and a runner component that outlives scene changes
 * delivers it from its per-frame update, which also runs the full-screen ad's countdown and
 * closing. Rules come from the player settings on first use and can be replaced by calls; a script
 * for a network and format takes precedence over the network's rule. Everything is timed in
 * unscaled time, so ads go on while the game is paused.
 */
#include "platform/adnetworks/ad_networks.h"

#include <map>
#include <set>
#include <utility>

#include "engine/core/process_state.h"
#include "engine/io/files.h"
#include "engine/ui/rect_transform.h"
#include "platform/adnetworks/ad_fill_script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "engine/net/reachability.h"
#include "engine/ui/ui_builders.h"

namespace platform {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

namespace {

constexpr std::size_t kNetworks = 3;
// Indexed by slot(), so the order must match the numeric order of AdNetwork, as must the `keys` in
// configureFromSettings().
constexpr Color kNetworkColour[kNetworks] = {
    {0.23f, 0.35f, 0.6f, 1},   // Audience Network: blue
    {0.2f, 0.55f, 0.3f, 1},    // AdMob: green
    {0.15f, 0.15f, 0.17f, 1},  // Unity Ads: charcoal
};

// One queued callback: the answer to a load, or a task from later(), which shares the queue.
struct PendingLoad {
    AdNetworks::Ticket ticket;
    double due;  // unscaled time
    AdNetworks::LoadDone done;
};

// The single full-screen ad. Apart from `up`, the fields keep old values after a close and mean
// something only while `up` is true.
struct FullScreen {
    bool up = false;
    AdNetwork network = AdNetwork::AdMob;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    // Set by the runner just before it closes the ad, so the closing event can tell this from a
    // press on the button.
    bool closingByItself = false;
    bool countdownOver = false;
    double shownAt = 0, countdownEndsAt = 0;
    std::function<void()> onClick;
    std::function<void(FullScreenOutcome)> onGone;
    engine::Ref<SceneObject> root;
    engine::Ref<engine::Text> status, caption;
};

// `next` counts the loads made and may run past the end; load() limits it to the last answer.
struct ScriptedAnswers {
    std::vector<AdFillRule> answers;
    std::size_t next = 0;
};

// The Ref may go empty when the banner's object is destroyed; the entry stays until the next
// createBanner() clears it out.
struct ShownBanner {
    engine::Ref<SceneObject> object;
    AdNetwork network;
    AdFormat format;
    std::string unitId;
};

struct State {
    std::array<AdFillRule, kNetworks> rules{};
    std::map<std::pair<AdNetwork, AdFormat>, ScriptedAnswers> scripts;
    std::vector<ShownBanner> bannerList;
    // Kept by network and format, not by ad: each new load of the pair sets or clears the mark,
    // and the next attempt to show uses it up.
    std::set<std::pair<AdNetwork, AdFormat>> refuseNextShow;  // loaded with a "refuse" answer
    bool configured = false;
    // Shared by loads and later() tasks and only counted up, so the runner can tell by number what
    // was queued after its frame began.
    AdNetworks::Ticket nextTicket = 1;
    std::vector<PendingLoad> pending;
    std::vector<AdNetworks::LoadRecord> loads;
    FullScreen fullScreen;
    engine::Ref<SceneObject> runner;
    engine::Ref<SceneObject> banners;
    // Only numbers the banners' object names; it is not reduced when one is destroyed.
    int bannerCount = 0;
};

// A static inside the function is built on first call, so code that runs during static
// initialisation can already use it.
State& state() {
    static State s;
    return s;
}
const engine::KeepsInitialValues kStateAtStart{state()};

std::size_t slot(AdNetwork n) { return static_cast<std::size_t>(n); }

// Reads the settings once, on first use. Functions that set or use rules call it first; otherwise
// a later first use would overwrite what they had set.
void ensureConfigured() {
    if (!state().configured) AdNetworks::configureFromSettings();
}

// The per-frame side: answers due loads and runs the full-screen ad's clock.
class AdNetworkRunner : public engine::Component {
    using Ticket = AdNetworks::Ticket;
protected:
    void update() override;
};

// Creates the runner on demand, and again if its object is gone. Without it no queued answer would
// ever be delivered, so whatever queues work calls this first.
SceneObject* runnerObject() {
    State& s = state();
    if (!s.runner) {
        SceneObject* o = SceneObject::create("AdNetworks");
        o->addComponent<AdNetworkRunner>();
        SceneObject::dontDestroyOnLoad(o);
        s.runner = engine::Ref<SceneObject>(o);
    }
    return s.runner.get();
}

}  // namespace

// Read afresh on each call; 0 means that ads do not close by themselves. Text that is no number,
// and zero, negative or infinite values, all give 0.
double AdNetworks::autoCloseSeconds() {
    const std::string v = engine::PlayerSettings::get("ad_auto_close_seconds", "0");
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    return end != v.c_str() && std::isfinite(d) && d > 0 ? d : 0;
}

namespace {

void refreshFullScreenTexts() {
    FullScreen& f = state().fullScreen;
    // The labels belong to the ad's canvas, so the Refs can be empty when no ad is up.
    if (!f.status || !f.caption) return;
    if (f.format != AdFormat::RewardedVideo) {
        f.status->text = "";
        f.caption->text = "Close ad";
    } else if (!f.countdownOver) {
        // Rounded up, so 4.2 s left reads "5 s" and the text does not reach 0 while time remains.
        const double left = std::max(0.0, f.countdownEndsAt - engine::Time::unscaledTime());
        f.status->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
        f.caption->text = "Skip";
    } else {
        f.status->text = "Reward earned";
        f.caption->text = "Close";
    }
}

// Delivers due answers first and looks at the full-screen ad afterwards, so an ad opened by one of
// those answers is already handled in this frame.
void AdNetworkRunner::update() {
    State& s = state();
    const double now = engine::Time::unscaledTime();
    // One at a time: an answer may cancel another or load again; loads made meanwhile wait for
    // a later frame.
    const Ticket limit = s.nextTicket;
    // The search starts over after each answer, because the callback may add or erase entries and
    // make iterators invalid. The ticket limit also ends the loop when a callback keeps queueing
    // work that is due at once.
    for (;;) {
        auto it = std::find_if(s.pending.begin(), s.pending.end(),
                               [&](const PendingLoad& p) { return p.ticket < limit && p.due <= now; });
        if (it == s.pending.end()) break;
        // Taken out of the queue before the call, so the callback finds its own load no longer
        // pending.
        PendingLoad p = std::move(*it);
        s.pending.erase(it);
        // The argument is empty on purpose: the wrapper made in load() ignores it and passes on
        // the error it stored.
        if (p.done) p.done({});
    }

    FullScreen& f = s.fullScreen;
    if (!f.up) return;
    if (f.format == AdFormat::RewardedVideo && !f.countdownOver && now >= f.countdownEndsAt) AdNetworks::finishCountdown();
    refreshFullScreenTexts();
    const double autoClose = AdNetworks::autoCloseSeconds();
    if (autoClose > 0) {
        // A rewarded video waits from the end of its countdown, other ads from when they were
        // shown. With a setting of 2, an interstitial shown at 10 s closes at 12 s.
        const double from = f.format == AdFormat::RewardedVideo ? f.countdownEndsAt : f.shownAt;
        if ((f.format != AdFormat::RewardedVideo || f.countdownOver) && now >= from + autoClose) {
            engine::Log::info("AdNetworks: full-screen ad closed by itself");
            // Must come before the close, which copies the flag into its event.
            f.closingByItself = true;
            AdNetworks::closeFullScreen();
        }
    }
}

}  // namespace

const char* adNetworkName(AdNetwork network) {
    switch (network) {
        case AdNetwork::AudienceNetwork: return "Audience Network";
        case AdNetwork::AdMob: return "AdMob";
        case AdNetwork::UnityAds: return "Unity Ads";
    }
    // Reached only for a value outside the enum, since every named network returns above.
    return "?";
}

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::RewardedVideo: return "rewarded video";
        case AdFormat::Banner: return "banner";
        case AdFormat::Native: return "native";
        case AdFormat::BigBanner: return "big banner";
    }
    return "?";
}

void AdNetworks::setRule(AdNetwork network, const AdFillRule& rule) {
    // Configures first; otherwise the first load would read the settings and replace the rule
    // given here.
    ensureConfigured();
    state().rules[slot(network)] = rule;
}

AdFillRule AdNetworks::rule(AdNetwork network) {
    ensureConfigured();
    return state().rules[slot(network)];
}

// May be called again at any time: it rewrites all the rules and drops all scripts, including
// those from setScript(). Loads already queued keep their answers.
void AdNetworks::configureFromSettings() {
    State& s = state();
    s.configured = true;
    const std::string fill = engine::PlayerSettings::get("ad_fill", "all");
    const std::string seconds = engine::PlayerSettings::get("ad_load_seconds", "0.5");
    char* end = nullptr;
    double loadSeconds = std::strtod(seconds.c_str(), &end);
    // A missing, negative or infinite time falls back to 0.5 s with a warning, so `loadSeconds` is
    // usable from here on, also as the script's default.
    if (end == seconds.c_str() || !std::isfinite(loadSeconds) || loadSeconds < 0) {
        engine::Log::warning("AdNetworks: ad_load_seconds \"" + seconds + "\" is not a time; 0.5 s it is");
        loadSeconds = 0.5;
    }
    const char* keys[kNetworks] = {"fb", "admob", "unityad"};
    for (std::size_t i = 0; i < kNetworks; ++i) {
        bool fills = fill == "all";
        // Otherwise the setting is a comma list: "fb,unityad" lets those two fill and leaves AdMob
        // without. Items are compared as they stand, so spaces around them prevent a match.
        if (fill != "all" && fill != "none") {
            std::stringstream list(fill);
            for (std::string item; std::getline(list, item, ',');)
                if (item == keys[i]) fills = true;
        }
        // The error text is stored for filling networks too, but is used only when the rule does
        // not fill.
        s.rules[i] = AdFillRule{fills, "No fill", loadSeconds};
    }
    // Cleared before the early returns, so no earlier script survives when the setting is empty or
    // the file cannot be read.
    s.scripts.clear();
    const std::string scriptFile = engine::PlayerSettings::get("ad_fill_script", "");
    if (scriptFile.empty()) return;
    const std::optional<std::string> text = engine::Files::readAllText(scriptFile);
    if (!text) {
        engine::Log::error("AdNetworks: fill script " + scriptFile + " not read; the ad_fill rules answer");
        return;
    }
    const AdFillScript script = parseAdFillScript(*text, loadSeconds);
    for (const std::string& e : script.errors) engine::Log::error("AdNetworks: fill script " + scriptFile + ", " + e + " (skipped)");
    // Assigning replaces the pair's entry and restarts it at its first answer, which is how a
    // later script line overrides an earlier one.
    for (const AdFillScriptLine& line : script.lines) s.scripts[{line.network, line.format}] = {line.answers, 0};
    engine::Log::info("AdNetworks: fill script " + scriptFile + " read, " + std::to_string(script.lines.size()) +
                      " network and format sequences");
}

// An empty list removes the script, so the pair goes back to the network's rule; this also keeps
// every stored sequence non-empty.
void AdNetworks::setScript(AdNetwork network, AdFormat format, std::vector<AdFillRule> answers) {
    ensureConfigured();
    if (answers.empty()) state().scripts.erase({network, format});
    else state().scripts[{network, format}] = {std::move(answers), 0};
}

// Chooses the outcome now and delivers it later from the runner. Even with a load time of 0 the
// callback is not called from inside this function, so the caller has the ticket before the answer
// comes.
AdNetworks::Ticket AdNetworks::load(AdNetwork network, AdFormat format, const std::string& unitId, LoadDone done) {
    ensureConfigured();
    State& s = state();
    // Recorded before the outcome is known, so failed and offline loads are in the list as well.
    s.loads.push_back({network, format, unitId});
    runnerObject();
    AdFillRule r = s.rules[slot(network)];
    if (auto it = s.scripts.find({network, format}); it != s.scripts.end()) {
        ScriptedAnswers& script = it->second;
        // The last answer repeats: with two answers, loads one, two and three take indexes 0, 1
        // and 1.
        r = script.answers[std::min(script.next, script.answers.size() - 1)];
        ++script.next;
    }
    const bool offline = engine::Reachability::current() == engine::NetworkReachability::NotReachable;
    std::string error;
    // Being offline comes first and hides the scripted answer, which has still been used up; an
    // empty unit id matters only when the load would otherwise fill.
    if (offline) error = "Network Error";
    else if (!r.fill) error = r.error.empty() ? "No fill" : r.error;
    else if (unitId.empty()) error = "Invalid placement id";
    // A refusal is noted only for a load that succeeds. Any other load of the pair clears the mark
    // left by an earlier one.
    if (error.empty() && r.showRefused) s.refuseNextShow.insert({network, format});
    else s.refuseNextShow.erase({network, format});
    const Ticket ticket = s.nextTicket++;
    LoadDone answer = [done = std::move(done), error](const std::string&) {
        if (done) done(error);
    };
    // The runner waits for unscaled time to reach this moment; a negative delay counts as 0.
    s.pending.push_back({ticket, engine::Time::unscaledTime() + std::max(0.0, r.loadSeconds), std::move(answer)});
    return ticket;
}

// Puts a task in the same queue as the loads. No ticket is returned, so the caller cannot cancel
// it, and pendingLoads() counts it until it has run.
void AdNetworks::later(std::function<void()> task, double seconds) {
    State& s = state();
    runnerObject();
    s.pending.push_back({s.nextTicket++, engine::Time::unscaledTime() + std::max(0.0, seconds), [task = std::move(task)](const std::string&) {
                             if (task) task();
                         }});
}

// Drops the entry without calling its callback. A ticket already answered or unknown matches
// nothing, and the call then has no effect.
void AdNetworks::cancel(Ticket ticket) {
    auto& p = state().pending;
    p.erase(std::remove_if(p.begin(), p.end(), [ticket](const PendingLoad& q) { return q.ticket == ticket; }), p.end());
}

int AdNetworks::pendingLoads() { return static_cast<int>(state().pending.size()); }

const std::vector<AdNetworks::LoadRecord>& AdNetworks::loads() { return state().loads; }

void AdNetworks::clearLoads() { state().loads.clear(); }

// Returns false, after reporting ShowRefused, when the network refuses or another ad is up;
// neither callback is kept or called then. On true, `onGone` is called once, when the ad closes.
bool AdNetworks::showFullScreen(AdNetwork network, AdFormat format, const std::string& unitId,
                                std::function<void()> onClick, std::function<void(FullScreenOutcome)> onGone) {
    FullScreen& f = state().fullScreen;
    // Erasing both tests and uses up the mark, so only one attempt is refused and the next one for
    // the pair goes ahead.
    if (state().refuseNextShow.erase({network, format}) > 0) {
        engine::Log::warning(std::string("AdNetworks: ") + adNetworkName(network) + " " + adFormatName(format) +
                             " not shown: the network refused the ad");
        AdNetworkEvent refused{AdNetworkEvent::Kind::ShowRefused, network, format};
        refused.refusedBecause = "the network refused the ad";
        report(refused);
        return false;
    }
    // There is one slot for full-screen ads, and filling it again would lose the callbacks of the
    // ad that is up.
    if (f.up) {
        engine::Log::warning(std::string("AdNetworks: ") + adNetworkName(network) + " " + adFormatName(format) +
                             " not shown: another full-screen ad is up");
        report({AdNetworkEvent::Kind::ShowRefused, network, format});
        return false;
    }
    f.up = true;
    f.network = network;
    f.format = format;
    f.unitId = unitId;
    f.closingByItself = false;
    f.countdownOver = false;
    f.shownAt = engine::Time::unscaledTime();
    // Set for every format, but only rewarded videos read it.
    f.countdownEndsAt = f.shownAt + kRewardedSeconds;
    f.onClick = std::move(onClick);
    f.onGone = std::move(onGone);

    // The canvas is placed under the runner's object, which is kept across scene loads, so a scene
    // change does not take the ad away.
    engine::Canvas* canvas = ui::makeCanvas("FullScreen", kFullScreenSortingOrder, runnerObject());
    f.root = engine::Ref<SceneObject>(&canvas->object());
    ui::makePanel(canvas, "Backdrop", ui::Layout::fill(), {0.02f, 0.02f, 0.04f, 0.97f});
    const Color colour = kNetworkColour[slot(network)];
    engine::Button* body = ui::makeButton(canvas, "AdBody", "", ui::Layout::centered(0, 40, 900, 420), colour);
    // Looks the handler up in the state at the moment of the press; a press reports the click and
    // leaves the ad open.
    body->onClick += [] {
        if (state().fullScreen.onClick) state().fullScreen.onClick();
    };
    ui::makeText(body, "Network", std::string(adNetworkName(network)) + " test ad", ui::Layout::centered(0, 120, 860, 80),
                 56, engine::TextAlignment::MiddleCenter, ui::colors::kWhite);
    ui::makeText(body, "Format", adFormatName(format), ui::Layout::centered(0, 30, 860, 60), 36,
                 engine::TextAlignment::MiddleCenter, ui::colors::kWhite);
    ui::makeText(body, "Unit", unitId, ui::Layout::centered(0, -60, 860, 50), 26, engine::TextAlignment::MiddleCenter,
                 {0.85f, 0.85f, 0.9f, 1});
    f.status = engine::Ref<engine::Text>(ui::makeText(canvas, "Status", "", ui::Layout::centered(0, -220, 600, 50), 30,
                                                      engine::TextAlignment::MiddleCenter, ui::colors::kWhite));
    // A dark close pill with a white caption, readable on every network's colour.
    engine::Button* action = ui::makeButton(canvas, "CloseAdButton", "", ui::Layout::anchored({1, 1}, {-30, -30}, {220, 80}),
                                            {0.12f, 0.12f, 0.15f, 0.92f});
    action->onClick += [] { AdNetworks::closeFullScreen(); };
    f.caption = engine::Ref<engine::Text>(action->object().findChild("Text")->getComponent<engine::Text>());
    f.caption->color = {1, 1, 1, 1};
    f.caption->bold = true;
    refreshFullScreenTexts();
    engine::Log::info(std::string("AdNetworks: showing ") + adNetworkName(network) + " " + adFormatName(format) + " " +
                      unitId);
    return true;
}

bool AdNetworks::fullScreenShowing() { return state().fullScreen.up; }

// Empty when no ad is up, so the values left over from the last one are not handed out.
std::optional<FullScreenInfo> AdNetworks::fullScreen() {
    const FullScreen& f = state().fullScreen;
    if (!f.up) return std::nullopt;
    return FullScreenInfo{f.network, f.format, f.unitId};
}

std::vector<BannerInfo> AdNetworks::shownBanners() {
    std::vector<BannerInfo> out;
    for (const ShownBanner& b : state().bannerList) {
        SceneObject* o = b.object.get();
        // Skips destroyed banners and those hidden themselves or through a parent, so the list
        // holds only banners active in the scene.
        if (!o || !o->activeInHierarchy()) continue;
        const auto* rt = o->getComponent<engine::RectTransform>();
        out.push_back({b.network, b.format, b.unitId, o->path(), rt ? rt->canvasRect() : engine::Rect{}});
    }
    return out;
}

void AdNetworks::report(const AdNetworkEvent& event) {
    if (observer) observer(event);
}

// Ends a rewarded video's countdown, whether its time ran out or a caller cuts it short. Does
// nothing without an ad or for other formats.
void AdNetworks::finishCountdown() {
    FullScreen& f = state().fullScreen;
    if (!f.up || f.format != AdFormat::RewardedVideo) return;
    f.countdownOver = true;
    // The earlier time wins, as automatic closing counts from here: an end due at 15 moves to 12
    // when called at 12, but stays 15 when the frame comes at 15.02.
    f.countdownEndsAt = std::min(f.countdownEndsAt, engine::Time::unscaledTime());
    refreshFullScreenTexts();
}

// Works out the outcome, frees the slot, then tells the observer and last the ad's owner. With no
// ad up it does nothing, so a second call is harmless.
void AdNetworks::closeFullScreen() {
    FullScreen& f = state().fullScreen;
    if (!f.up) return;
    // A rewarded video counts as Completed only once its countdown is over; closed earlier it is
    // Skipped, and other formats are simply Closed.
    const FullScreenOutcome outcome = f.format != AdFormat::RewardedVideo ? FullScreenOutcome::Closed
                                      : f.countdownOver                   ? FullScreenOutcome::Completed
                                                                          : FullScreenOutcome::Skipped;
    // The handler and the event data are taken out before the slot is cleared, because a new ad
    // shown by the handler fills the same fields.
    auto onGone = std::move(f.onGone);
    const AdNetworkEvent gone{AdNetworkEvent::Kind::FullScreenGone, f.network, f.format, outcome, f.closingByItself};
    f.up = false;
    f.onGone = nullptr;
    f.onClick = nullptr;
    if (f.root) SceneObject::destroy(f.root.get());
    f.root = {};
    // Reported before the handler runs, so an observer hears that this ad is gone before anything
    // about the next one.
    report(gone);
    // The handler may show the next ad at once.
    if (onGone) onGone(outcome);
}

// Creates the banner hidden; it appears only after setBannerVisible(). The returned object is also
// what destroyBanner() takes.
SceneObject* AdNetworks::createBanner(AdNetwork network, const std::string& unitId, const BannerPlacement& placement,
                                      std::function<void()> onClick) {
    State& s = state();
    // All banners share one canvas under the runner's object, made with the first banner and made
    // again if it has been destroyed.
    if (!s.banners) {
        engine::Canvas* canvas = ui::makeCanvas("Banners", kBannerSortingOrder, runnerObject());
        s.banners = engine::Ref<SceneObject>(&canvas->object());
    }
    const ui::Layout layout = ui::Layout::anchored(placement.anchor, {0, 0}, placement.size, placement.anchor);
    engine::Button* b = ui::makeButton(s.banners.get(), "Banner" + std::to_string(++s.bannerCount), "", layout,
                                       kNetworkColour[slot(network)]);
    if (onClick) b->onClick += std::move(onClick);
    // Network and unit on two lines when the banner is tall enough, so the label stays inside it.
    const bool twoLines = placement.size.y >= 90;
    ui::makeText(b, "Label", std::string(adNetworkName(network)) + " test banner" + (twoLines ? "\n" : "  ") + unitId,
                 ui::Layout::fill(8), twoLines ? 22 : 18, engine::TextAlignment::MiddleCenter, ui::colors::kWhite);
    b->object().setActive(false);
    auto& list = s.bannerList;
    // Clears out entries of destroyed banners here, so the list does not grow without end as
    // banners are replaced.
    list.erase(std::remove_if(list.begin(), list.end(), [](const ShownBanner& x) { return !x.object; }), list.end());
    list.push_back({engine::Ref<SceneObject>(&b->object()), network, placement.format, unitId});
    return &b->object();
}

void AdNetworks::setBannerVisible(SceneObject* banner, bool visible) {
    if (banner) banner->setActive(visible);
}

void AdNetworks::destroyBanner(SceneObject* banner) {
    if (!banner) return;
    // Hidden first, so visibleBanners() and shownBanners() stop counting it at once, even if the
    // object is still there until its destruction is carried out.
    banner->setActive(false);
    SceneObject::destroy(banner);
}

int AdNetworks::visibleBanners() {
    SceneObject* b = state().banners.get();
    if (!b) return 0;
    int n = 0;
    // Counts each banner's own switch, while shownBanners() also requires its parents to be
    // active.
    for (int i = 0; i < b->childCount(); ++i) n += b->child(i)->activeSelf() ? 1 : 0;
    return n;
}

}  // namespace platform
