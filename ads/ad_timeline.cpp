/*
 * Follows an ad moment from request to end. open makes a record, a Scope or Walk puts its id on a
 * stack where ask, note and selection find it, and sample, run at each frame's end, matches
 * surfaces on screen with walked records. A record ends as shown and closed or as "nothing" with a
 * reason, and is then appended to the file as a JSON line. install sets up the file and the hooks
 * first; finish writes whatever is still unwritten.
 */
#include "ads/ad_timeline.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "ads/ad_timeline_overlay.h"
#include "engine/core/engine.h"
#include "engine/core/json_writer.h"
#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "platform/adnetworks/ad_networks.h"
#include "platform/android/native_dialog.h"

namespace {

// The house ads are scenes, found by build index; reordering the scenes means changing these two
// numbers as well.
constexpr int kGifAdScene = 2;
constexpr int kPictureAdScene = 3;
constexpr std::size_t kKeptRecords = 2000;  // in memory; the file has them all

struct TimelineState {
    std::deque<AdTimeline::Record> records;
    int nextId = 1;
    // A stack: the last id is the record that asks and notes go to. A 0 may be on it and matches
    // no record, as ids start at 1.
    std::vector<int> scope;
    std::vector<AdTimeline::SurfaceProbe> probes;
    std::vector<AdTimeline::SampleListener> listeners;
    // Ids, not pointers, since trim may have dropped the record by the time its surface leaves.
    std::map<std::string, int> owners;         // surface key -> record id, as of the last sample
    std::map<std::string, std::string> howNext;  // surface kind|network -> how it left
    int lastRewardedOwner = 0;
    std::string file;
    std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
};

TimelineState& state() {
    static TimelineState s;
    return s;
}
const engine::KeepsInitialValues kStateAtStart{state()};

// Returns null for 0 and for a trimmed id, so callers test the result. The pointer survives later
// additions, as appending to a deque leaves its elements in place.
AdTimeline::Record* byId(int id) {
    for (auto& r : state().records)
        if (r.id == id) return &r;
    return nullptr;
}

AdTimeline::Record* inScope() {
    auto& scope = state().scope;
    return scope.empty() ? nullptr : byId(scope.back());
}

// Whatever is neither full-screen nor a native panel counts as a banner, the big banner included.
AdTimeline::Expect expectOf(const AdTimeline::Surface& s) {
    if (s.fullScreen) return AdTimeline::Expect::FullScreen;
    return s.kind == "native panel" ? AdTimeline::Expect::NativePanel : AdTimeline::Expect::Banner;
}

// A native slot may be filled by a big banner: a native moment takes either. A full-screen
// surface goes only to a moment that asked for one to show.
bool accepts(const AdTimeline::Record& r, const AdTimeline::Surface& s) {
    const AdTimeline::Expect e = expectOf(s);
    if (e == AdTimeline::Expect::FullScreen) return r.expect == e && r.showAsked;
    if (r.expect == e) return true;
    return r.expect == AdTimeline::Expect::NativePanel && s.kind == "big banner";
}

// For example "gif house ad|house". sample cuts the same two fields from the front of a surface's
// key to look up how it left.
std::string networkKey(const std::string& kind, const std::string& network) { return kind + "|" + network; }

// Each distinct answer once, with how often it came ("x3": three walks of the list).
std::string summarisedAsks(const std::vector<AdTimeline::Ask>& asked) {
    // A vector keeps the answers in the order they first came. Three equal asks of fb become "fb
    // not ready (load requested) x3".
    std::vector<std::pair<std::string, int>> seen;
    for (const auto& a : asked) {
        const std::string text = a.network + " " + (a.ready ? "ready" : "not ready") + " (" + a.answer + ")";
        auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == text; });
        if (it == seen.end()) seen.emplace_back(text, 1);
        else ++it->second;
    }
    std::string out;
    for (const auto& [text, n] : seen) out += (out.empty() ? "" : ", ") + text + (n > 1 ? " x" + std::to_string(n) : "");
    return out;
}

// A reason already given wins. Otherwise the asks come first and the notes follow, joined with ";
// "; with no asks, the first note starts the text.
std::string composedReason(const AdTimeline::Record& r) {
    if (!r.reason.empty()) return r.reason;
    std::string text = r.asked.empty() ? "" : "no network showed: " + summarisedAsks(r.asked);
    for (const auto& n : r.notes) text += (text.empty() ? "" : "; ") + n;
    return text.empty() ? "no network was asked" : text;
}

void write(AdTimeline::Record& r) {
    if (r.written) return;
    // Set before the append, so a failed write is logged once and not retried. With no file the
    // record still counts as written, which lets trim drop it.
    r.written = true;
    const std::string& file = state().file;
    if (file.empty()) return;
    if (!engine::Files::appendText(file, AdTimeline::toJson(r) + "\n"))
        engine::Log::warning("Ad timeline: record " + std::to_string(r.id) + " not written to " + file);
}

void resolveNothing(AdTimeline::Record& r, const std::string& reason) {
    // The first outcome stands: a late "nothing" can't overwrite "shown".
    if (!r.outcome.empty()) return;
    r.outcome = "nothing";
    if (!reason.empty()) r.reason = reason;
    r.reason = composedReason(r);
    write(r);
}

// Stops at the first unwritten record, so an old one still open keeps those behind it in memory
// beyond the limit until it is written.
void trim() {
    auto& records = state().records;
    while (records.size() > kKeptRecords && records.front().written) records.pop_front();
}

void observe(const platform::AdNetworkEvent& e) {
    using Kind = platform::AdNetworkEvent::Kind;
    const std::string network = platform::adNetworkName(e.network);
    const std::string format = platform::adFormatName(e.format);
    if (e.kind == Kind::ShowRefused) {
        // A refusal can be matched only while the record that asked is in scope.
        if (AdTimeline::Record* r = inScope()) {
            // Searched from the back because a moment may walk its networks several times, and the
            // refusal belongs to the latest show.
            for (auto it = r->asked.rbegin(); it != r->asked.rend(); ++it)
                if (it->answer == "show asked") {
                    it->answer = "show refused: " + e.refusedBecause;
                    break;
                }
        }
        return;
    }
    // The text is kept for the sample that finds the surface gone. A completed ad that closed
    // without the player reads "completed by itself".
    std::string how = "closed";
    if (e.outcome == platform::FullScreenOutcome::Completed) how = "completed";
    if (e.outcome == platform::FullScreenOutcome::Skipped) how = "skipped";
    if (e.closedByItself) how += " by itself";
    state().howNext[networkKey(format, network)] = how;
}

void surfaceOf(std::vector<AdTimeline::Surface>& out) {
    if (auto f = platform::AdNetworks::fullScreen())
        out.push_back({platform::adFormatName(f->format), platform::adNetworkName(f->network), f->unitId,
                       engine::Rect{0, 0, 1280, 720}, true});
    for (const auto& b : platform::AdNetworks::shownBanners())
        out.push_back({platform::adFormatName(b.format), platform::adNetworkName(b.network), b.path, b.rect, false});
    if (engine::Scenes::byBuildIndex(kGifAdScene))
        out.push_back({"gif house ad", "house", engine::Scenes::nameAtBuildIndex(kGifAdScene), {0, 0, 1280, 720}, true});
    if (engine::Scenes::byBuildIndex(kPictureAdScene))
        out.push_back({"picture house ad", "house", engine::Scenes::nameAtBuildIndex(kPictureAdScene), {0, 0, 1280, 720}, true});
    if (platform::AndroidDialog::showing()) out.push_back({"popup dialog", "house", "native dialog", {0, 0, 1280, 720}, true});
}

std::string activeSceneName() {
    engine::Scene* s = engine::Scenes::active();
    return s ? s->name() : "";
}

// Uses the steady clock, so a change of the device's date or time does not shift the timeline.
double realNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - state().realStart).count();
}

void writeCounters(engine::JsonWriter& j, const char* name, const std::vector<std::pair<std::string, int>>& counters) {
    if (counters.empty()) return;
    j.key(name).beginObject();
    for (const auto& [k, v] : counters) j.key(k).value(v);
    j.endObject();
}

void writeRect(engine::JsonWriter& j, const engine::Rect& r) {
    j.beginArray().value(r.x).value(r.y).value(r.width).value(r.height).endArray();
}

std::string seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", t);
    return buf;
}

}  // namespace

// Pushes even 0, so that the destructor has an entry of its own to remove.
AdTimeline::Scope::Scope(int id) { state().scope.push_back(id); }
AdTimeline::Scope::~Scope() {
    // The stack may be empty here if reset ran while the scope was open.
    if (!state().scope.empty()) state().scope.pop_back();
}

// Joins the record in scope, if there is one, and then ignores its own arguments. A current id of
// 0, as in a delayed request started outside a moment, makes it open a record itself.
AdTimeline::Walk::Walk(const char* moment, const char* adType, Expect expect) : id_(current()), own_(id_ == 0) {
    if (own_) id_ = open(moment, adType, expect);
    state().scope.push_back(id_);
}

AdTimeline::Walk::~Walk() {
    auto& scope = state().scope;
    if (!scope.empty()) scope.pop_back();
    // Only the first walk to end starts the grace period; later walks of the same moment leave its
    // start alone. A moment that expects no surface is resolved at once.
    if (Record* r = byId(id_); r && !r->walked) {
        r->walked = true;
        r->walkedFrame = engine::Time::frameCount();
        r->walkedUnscaled = engine::Time::unscaledTime();
        if (r->expect == Expect::None) resolveNothing(*r, "");
    }
}

void AdTimeline::install() {
    TimelineState& s = state();
    s.file = engine::Files::persistentDataPath().empty() ? "" : engine::Files::persistentDataPath() + "/ad-timeline.jsonl";
    // Empties the file, so it holds one run only. Without a data path the file name stays empty
    // and records live in memory alone.
    if (!s.file.empty()) engine::Files::writeAllText(s.file, "");
    s.realStart = std::chrono::steady_clock::now();
    platform::AdNetworks::observer = observe;
    // Sampling at the end of the frame sees the surfaces as the frame's own code left them.
    engine::Engine::hooks().endFrame.push_back([] { sample(); });
    AdTimelineOverlay::create();
}

void AdTimeline::finish() {
    for (auto& r : state().records) {
        if (r.written) continue;
        // Asked for within its grace of the end: the player left before the ad could come.
        if (r.outcome.empty() && r.walked) resolveNothing(r, kAppClosedFirst);
        // A record never walked arrives here without an outcome. One just resolved above has
        // "nothing" and no surfaces up, and the write below returns at once for it.
        if (r.outcome.empty()) r.outcome = "open at exit";
        else if (r.surfacesUp > 0) {
            // The exit's time closes it, so that its seconds on screen count.
            r.closedHow = "still on screen at exit";
            r.closedSimTime = engine::Time::time();
            r.upAtExit = true;
        }
        write(r);
    }
}

// Clears the records and what refers to them by id together, because numbering restarts at 1 and
// an old id would point at a new record. Probes and listeners are left registered here. With the
// file name cleared, nothing is written until install sets it again.
void AdTimeline::reset() {
    TimelineState& s = state();
    s.records.clear();
    s.nextId = 1;
    s.scope.clear();
    s.owners.clear();
    s.howNext.clear();
    s.lastRewardedOwner = 0;
    s.file.clear();
    platform::AdNetworks::observer = nullptr;
}

int AdTimeline::open(const std::string& moment, const std::string& adType, Expect expect) {
    TimelineState& s = state();
    Record r;
    r.id = s.nextId++;
    r.moment = moment;
    r.adType = adType;
    r.scene = activeSceneName();
    r.frame = engine::Time::frameCount();
    r.simTime = engine::Time::time();
    r.unscaledTime = engine::Time::unscaledTime();
    r.realSeconds = realNow();
    r.expect = expect;
    // A line at the opening too, so that a moment still open when the game is killed is in the
    // file; its complete record follows under the same id when it ends, and readers keep the last.
    if (!s.file.empty()) {
        // Only the copy says "open": a non-empty outcome on the record itself would stop sample
        // from matching a surface to it.
        Record opening = r;
        opening.outcome = "open";
        if (!engine::Files::appendText(s.file, AdTimeline::toJson(opening) + "\n"))
            engine::Log::warning("Ad timeline: record " + std::to_string(r.id) + " not written to " + s.file);
    }
    s.records.push_back(std::move(r));
    trim();
    // trim can't have removed the new record, which is still unwritten.
    return s.records.back().id;
}

std::string AdTimeline::askedSummary(const Record& record) { return summarisedAsks(record.asked); }

int AdTimeline::current() {
    const auto& scope = state().scope;
    return scope.empty() ? 0 : scope.back();
}

// Dropped silently when no record is in scope. The exact text "show asked" matters: offerTo sends
// it, observe looks for it, and it sets the flag without which no full-screen surface is matched
// to the record.
void AdTimeline::ask(const std::string& network, bool ready, const std::string& answer) {
    if (Record* r = inScope()) {
        r->asked.push_back({network, ready, answer});
        if (answer == "show asked") r->showAsked = true;
    }
}

void AdTimeline::showRequested() {
    if (Record* r = inScope()) r->showAsked = true;
}

void AdTimeline::note(const std::string& text) {
    if (Record* r = inScope()) r->notes.push_back(text);
}

void AdTimeline::selection(const std::string& mode, int list, std::vector<std::string> order,
                           std::vector<std::pair<std::string, int>> counters) {
    Record* r = inScope();
    if (!r || !r->mode.empty()) return;  // the first walk of a moment says how it chose
    r->mode = mode;
    r->list = list;
    r->order = std::move(order);
    r->countersBefore = std::move(counters);
}

// Unlike selection, the last call wins, so the counters are those after the final walk.
void AdTimeline::countersAfter(std::vector<std::pair<std::string, int>> counters) {
    if (Record* r = inScope()) r->countersAfter = std::move(counters);
}

// An id of 0 means the record in scope. Marking it walked also makes a Walk that ends later leave
// it alone.
void AdTimeline::nothing(const std::string& reason, int id) {
    Record* r = id ? byId(id) : inScope();
    if (!r) return;
    r->walked = true;
    resolveNothing(*r, reason);
}

// To be called before the surface leaves the screen: the entry is read, and removed, by the sample
// that finds it gone.
void AdTimeline::closing(const std::string& kind, const std::string& how) {
    state().howNext[networkKey(kind, "house")] = how;
}

void AdTimeline::reward(const std::string& key, int amount) {
    TimelineState& s = state();
    // The last rewarded video's record is preferred even once closed, since the reward may arrive
    // after the video has gone. Failing that, the record in scope takes it, and then a new one.
    Record* r = s.lastRewardedOwner ? byId(s.lastRewardedOwner) : nullptr;
    if (!r) r = inScope();
    if (!r) {
        const int id = open("reward", "rewarded video", Expect::None);
        r = byId(id);
        r->walked = true;
        r->outcome = "nothing";
        r->reason = "a reward with no rewarded video on record";
    }
    r->rewards.emplace_back(key, amount);
    if (r->written) {
        engine::Log::warning("Ad timeline: reward " + key + " for record " + std::to_string(r->id) + " after it was written");
        // Cleared so that write appends the whole record again with the reward, under the same id.
        r->written = false;
        write(*r);
    }
}

void AdTimeline::addSurfaceProbe(SurfaceProbe probe) { state().probes.push_back(std::move(probe)); }

void AdTimeline::addSampleListener(SampleListener listener) { state().listeners.push_back(std::move(listener)); }

std::vector<AdTimeline::Surface> AdTimeline::surfacesNow() {
    std::vector<Surface> out;
    surfaceOf(out);
    // Probes append to the list, which lets other code report surfaces that are not found above.
    for (const auto& probe : state().probes) probe(out);
    return out;
}

// The order matters: departures close their records, then arrivals are matched, and only then do
// waiting moments run out. An ad that appears in the very frame its grace ends is therefore still
// recorded as shown.
void AdTimeline::sample() {
    TimelineState& s = state();
    const std::vector<Surface> now = surfacesNow();
    std::map<std::string, const Surface*> byKey;
    for (const auto& surface : now) byKey.emplace(surface.key(), &surface);

    // Gone since the last frame.
    for (auto it = s.owners.begin(); it != s.owners.end();) {
        if (byKey.count(it->first)) {
            ++it;
            continue;
        }
        // Copied before the erase, which destroys the entry they come from.
        const std::string key = it->first;
        const int ownerId = it->second;
        it = s.owners.erase(it);
        Record* r = byId(ownerId);
        if (!r) continue;
        // Finds the second bar: "gif house ad|house|x" is cut to "gif house ad|house".
        const auto cut = key.find('|', key.find('|') + 1);
        const std::string kindNetwork = key.substr(0, cut);
        // The fallback when nobody announced how the surface left.
        std::string how = r->shown.empty() || !r->shown.back().fullScreen ? "hidden" : "closed";
        if (auto h = s.howNext.find(kindNetwork); h != s.howNext.end()) {
            how = h->second;
            s.howNext.erase(h);
        }
        // The record is closed and written once none of its surfaces remains.
        if (--r->surfacesUp <= 0) {
            r->closedSimTime = engine::Time::time();
            r->closedHow = how;
            write(*r);
        }
    }

    // New on screen.
    for (const auto& surface : now) {
        const std::string key = surface.key();
        if (s.owners.count(key)) continue;
        Record* owner = nullptr;
        // Newest first, and only records without an outcome. If banner records 5 and 6 both wait
        // and one banner appears, 6 takes it; 5 ends its grace as "already on screen", naming
        // record 6.
        for (auto it = s.records.rbegin(); it != s.records.rend(); ++it)
            if (!it->written && it->walked && it->outcome.empty() && accepts(*it, surface)) {
                owner = &*it;
                break;
            }
        if (!owner) {
            // Opens a record so that this surface has an owner too; otherwise its departure would
            // go unrecorded, and each later sample would take it for new.
            owner = byId(open("unasked", surface.kind, expectOf(surface)));
            owner->walked = true;
            owner->notes.push_back("came on screen with no request waiting for it");
        }
        owner->outcome = "shown";
        owner->shown.push_back(surface);
        owner->shownAt.push_back(engine::Time::time());
        ++owner->surfacesUp;
        s.owners[key] = owner->id;
        if (surface.kind == "rewarded video") s.lastRewardedOwner = owner->id;
    }

    // Walked moments whose grace ran out with nothing on screen.
    for (auto& r : s.records) {
        if (r.written || !r.walked || !r.outcome.empty()) continue;
        // A banner or panel asked for while one is up already: nothing new, and no fault. The one
        // up is remembered through the grace, since another ad may take its place before it ends
        // (a native panel hides the banners). A full-screen moment that found another one up says so.
        for (const auto& surface : now)
            if (accepts(r, surface) && s.owners.count(surface.key()))
                r.alreadyUp = surface.name() + " (record " + std::to_string(s.owners[surface.key()]) + ")";
        // Full-screen moments are timed in frames, the others in unscaled seconds, so a paused
        // game clock does not hold up a banner's verdict.
        const bool due = r.expect == Expect::FullScreen
                             ? engine::Time::frameCount() - r.walkedFrame >= kFullScreenGraceFrames
                             : engine::Time::unscaledTime() - r.walkedUnscaled >= kLoadGraceSeconds;
        if (!due) continue;
        // Left empty when nothing was up, which makes resolveNothing compose the reason from the
        // asks and notes.
        std::string why;
        if (!r.alreadyUp.empty())
            why = r.expect == Expect::FullScreen ? composedReason(r) + "; another full-screen surface was up: " + r.alreadyUp
                                                 : "already on screen: " + r.alreadyUp;
        resolveNothing(r, why);
    }
    // Called after the records are settled, so a listener that reads them sees this frame's state.
    for (const auto& listener : s.listeners) listener(now);
    trim();
}

const std::deque<AdTimeline::Record>& AdTimeline::records() { return state().records; }

const AdTimeline::Record* AdTimeline::find(int id) { return byId(id); }

// Gives one record as one JSON object. Selection, counters, reason, notes and closing are left out
// when empty, while "asked", "shown" and "rewards" are written even as empty arrays.
std::string AdTimeline::toJson(const Record& r) {
    engine::JsonWriter j;
    j.beginObject();
    j.key("id").value(r.id);
    j.key("moment").value(r.moment);
    j.key("ad_type").value(r.adType);
    j.key("scene").value(r.scene);
    j.key("frame").value(r.frame);
    j.key("sim_time").value(r.simTime);
    j.key("unscaled_time").value(r.unscaledTime);
    j.key("real_time_s").value(r.realSeconds);
    if (!r.mode.empty()) {
        j.key("selection").beginObject();
        j.key("mode").value(r.mode);
        if (r.list >= 0) j.key("list").value(r.list);
        j.key("order").beginArray();
        for (const auto& n : r.order) j.value(n);
        j.endArray();
        j.endObject();
    }
    writeCounters(j, "counters_before", r.countersBefore);
    writeCounters(j, "counters_after", r.countersAfter);
    j.key("asked").beginArray();
    for (const auto& a : r.asked) {
        j.beginObject().key("network").value(a.network).key("ready").value(a.ready).key("answer").value(a.answer).endObject();
    }
    j.endArray();
    j.key("outcome").value(r.outcome.empty() ? std::string("open") : r.outcome);
    j.key("shown").beginArray();
    for (std::size_t i = 0; i < r.shown.size(); ++i) {
        const Surface& s = r.shown[i];
        j.beginObject();
        j.key("surface").value(s.kind).key("network").value(s.network).key("detail").value(s.detail);
        j.key("full_screen").value(s.fullScreen);
        j.key("rect");
        writeRect(j, s.rect);
        // shown and shownAt run in parallel: sample adds to both together, and the index relies on
        // it.
        j.key("at").value(r.shownAt[i]);
        j.endObject();
    }
    j.endArray();
    if (!r.reason.empty()) j.key("reason").value(r.reason);
    if (!r.notes.empty()) {
        j.key("notes").beginArray();
        for (const auto& n : r.notes) j.value(n);
        j.endArray();
    }
    // A negative time means that no closing was recorded.
    if (r.closedSimTime >= 0 || !r.closedHow.empty()) {
        j.key("closed").beginObject();
        if (r.closedSimTime >= 0) j.key("sim_time").value(r.closedSimTime);
        j.key("how").value(r.closedHow);
        j.endObject();
    }
    j.key("rewards").beginArray();
    for (const auto& [key, amount] : r.rewards) j.beginObject().key("key").value(key).key("amount").value(amount).endObject();
    j.endArray();
    j.endObject();
    return j.str();
}

std::string AdTimeline::line(const Record& r) {
    char head[48];
    std::snprintf(head, sizeof head, "%8.2f s  ", r.simTime);
    std::string line = head + r.moment;
    // The type is left out when it only repeats the moment, as when CallAdWarning is given no
    // moment name.
    if (r.adType != r.moment) line += " [" + r.adType + "]";
    if (!r.mode.empty()) line += "  " + r.mode + (r.list >= 0 ? " list " + std::to_string(r.list) : "");
    if (!r.asked.empty()) line += "  asked: " + summarisedAsks(r.asked);
    line += "  =>  ";
    if (r.outcome == "shown") {
        for (std::size_t i = 0; i < r.shown.size(); ++i) line += (i ? " + " : "shown: ") + r.shown[i].name();
        // At exit the time is when the game ended, not when the ad closed, so only the wording is
        // printed.
        if (r.closedSimTime >= 0 && !r.upAtExit) line += ", " + r.closedHow + " at " + seconds(r.closedSimTime);
        else if (!r.closedHow.empty()) line += ", " + r.closedHow;
    } else {
        // The asks are on the line already.
        std::string reason = r.reason;
        const std::string asks = "no network showed: " + summarisedAsks(r.asked);
        // rfind from position 0 tests for a prefix. "no network showed: fb not ready (load
        // requested); late" shrinks to "no network showed; late".
        if (!r.asked.empty() && reason.rfind(asks, 0) == 0) reason = "no network showed" + reason.substr(asks.size());
        line += (r.outcome.empty() ? std::string("open") : r.outcome) + (reason.empty() ? "" : ": " + reason);
    }
    for (const auto& [key, amount] : r.rewards) line += "  reward " + key + " +" + std::to_string(amount);
    return line;
}

// Adds its keys to an object the caller has already begun and will end.
void AdTimeline::writeDump(engine::JsonWriter& j) {
    j.key("surfaces").beginArray();
    for (const auto& s : surfacesNow()) {
        j.beginObject().key("surface").value(s.kind).key("network").value(s.network).key("detail").value(s.detail);
        j.key("full_screen").value(s.fullScreen).key("rect");
        writeRect(j, s.rect);
        j.endObject();
    }
    j.endArray();
    int open = 0;
    for (const auto& r : state().records) open += r.written ? 0 : 1;
    j.key("timeline").beginObject();
    // Counts the ids given out, trimmed records included: with nextId at 8, seven were opened.
    j.key("records").value(state().nextId - 1).key("open").value(open).key("file").value(state().file);
    j.endObject();
}
