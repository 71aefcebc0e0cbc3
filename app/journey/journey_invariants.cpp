/*
 * Collects, as text lines, the ad rules a running journey breaks. Two passes feed one list:
 * frame() judges the surfaces on screen at that moment and sends what it finds through report(),
 * which drops repeats, while finish() judges the timeline's records and appends directly. Between
 * frames only the previous count of full-screen surfaces and one pending time scale check are
 * kept, so a skipped frame can hide a surface's leaving.
 */
#include "app/journey/journey_invariants.h"

#include <cstdio>

#include "ads/ad_timeline.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

// Frames after the last full-screen surface left when the time scale must be 1 again.
constexpr long kTimeScaleFrames = 2;
constexpr float kMinOverlap = 4;  // canvas units each way: a touching edge is no cover

std::string at() {
    char buf[32];
    std::snprintf(buf, sizeof buf, " (at %.2f s)", engine::Time::unscaledTime());
    return buf;
}

// The extents go negative when the rectangles are apart, which also fails the test. Spans 0 to 100
// and 97 to 200 share 3 units, under kMinOverlap, so they do not overlap.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w >= kMinOverlap && h >= kMinOverlap;
}

bool onCanvas(const engine::Rect& r) { return overlaps(r, engine::Rect{0, 0, 1280, 720}); }

// The first enabled, non-empty text under the button names it; a button without one is named by
// its object path.
std::string captionOf(const engine::Button& b) {
    for (const engine::Text* t : b.object().getComponentsInChildren<engine::Text>())
        if (t->isActiveAndEnabled() && !t->text.empty()) return "\"" + t->text + "\"";
    return b.object().path();
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

// The key carries no time, so a failure lasting many frames keeps just the line of its first
// frame.
void JourneyInvariants::report(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second) violations_.push_back(line + at());
}

void JourneyInvariants::frame() {
    const std::vector<AdTimeline::Surface> surfaces = AdTimeline::surfacesNow();
    std::vector<const AdTimeline::Surface*> full, covering;
    // Both lists point into `surfaces`, which must stay alive and unchanged until the end of the
    // frame.
    for (const auto& s : surfaces) (s.fullScreen ? full : covering).push_back(&s);

    if (full.size() > 1) {
        std::string names;
        for (const auto* s : full) names += (names.empty() ? "" : " and ") + s->name();
        report("full:" + names, "two full-screen surfaces at once: " + names);
    }

    // The time scale is back to 1 shortly after the last full-screen surface left.
    const int fullNow = static_cast<int>(full.size());
    // Only the change from some to none sets the check: if the last surface is gone at frame 100,
    // the scale is read at frame 102. One that comes and leaves in between moves the check later.
    if (fullNow == 0 && fullScreenLastFrame_ > 0) checkTimeScaleAtFrame_ = engine::Time::frameCount() + kTimeScaleFrames;
    fullScreenLastFrame_ = fullNow;
    if (checkTimeScaleAtFrame_ >= 0 && engine::Time::frameCount() >= checkTimeScaleAtFrame_) {
        checkTimeScaleAtFrame_ = -1;
        // When another full-screen surface is up by then, the check is dropped; that surface's own
        // leaving sets the next one.
        if (fullNow == 0 && engine::Time::timeScale() != 1.0f)
            report("timescale", "time scale " + std::to_string(engine::Time::timeScale()) +
                                    " after the last full-screen surface closed, not 1");
    }

    // Never two banners over each other.
    for (std::size_t i = 0; i < covering.size(); ++i)
        for (std::size_t j = i + 1; j < covering.size(); ++j)
            if (covering[i]->kind != "native panel" && covering[j]->kind != "native panel" &&
                overlaps(covering[i]->rect, covering[j]->rect))
                report("banners:" + covering[i]->key() + covering[j]->key(),
                       "two banners over each other: " + covering[i]->name() + " and " + covering[j]->name());

    // Banners and native panels over the buttons of the screen beneath (a full-screen surface
    // covers everything anyway).
    if (!full.empty() || covering.empty()) return;
    for (engine::Button* b : engine::SceneObject::findObjectsOfType<engine::Button>()) {
        if (!b->object().activeInHierarchy() || !b->isInteractable()) continue;
        const std::string path = b->object().path();
        if (startsWith(path, "AdNetworks/")) continue;
        const auto* rt = b->object().getComponent<engine::RectTransform>();
        if (!rt) continue;
        const engine::Rect r = rt->canvasRect();
        if (!onCanvas(r)) continue;
        for (const auto* s : covering) {
            // The added slash keeps a panel at "A/B" from claiming the buttons of "A/B2".
            if (startsWith(path, s->detail + "/")) continue;  // the panel's own buttons
            if (!overlaps(r, s->rect)) continue;
            // The scene is in the line but not in the key, so the same surface over the same path
            // in two scenes is reported once.
            const std::string scene = engine::Scenes::active() ? engine::Scenes::active()->name() : "";
            report("cover:" + s->key() + path, s->name() + " covers the button " + captionOf(*b) + " (" +
                                                   path + ") in " + scene);
        }
    }
}

// Call once: these lines bypass report(), so a second call would add them all again. One record
// can give several lines.
void JourneyInvariants::finish() {
    for (const auto& r : AdTimeline::records()) {
        const std::string name = "record " + std::to_string(r.id) + " (" + r.moment + ")";
        if (r.outcome.empty() || r.outcome == "open at exit")
            violations_.push_back(name + " ended without saying what was shown or why nothing was");
        else if (r.outcome == "nothing" && r.reason.empty())
            violations_.push_back(name + " showed nothing and gives no reason");
        // Nothing shown is accepted after a show request when the reason starts with "already on
        // screen" or is kAppClosedFirst.
        if (r.outcome == "nothing" && r.reason.rfind("already on screen", 0) != 0 && r.reason != AdTimeline::kAppClosedFirst)
            for (const auto& a : r.asked)
                if (a.answer == "show asked" || a.answer.rfind("show refused", 0) == 0) {
                    violations_.push_back(name + " asked " + a.network + " to show, and nothing reached the screen");
                    // One line per record is enough, naming the first network that was asked.
                    break;
                }
        // A video that came up unasked has nobody waiting for its reward (the timeline shows it).
        bool rewarded = false;
        for (const auto& s : r.shown) rewarded = rewarded || s.kind == "rewarded video";
        if (!rewarded || r.moment == "unasked") continue;
        const bool completed = r.closedHow.rfind("completed", 0) == 0;
        const std::size_t credits = r.rewards.size();
        // Both 0 and 2 credits fail here; exactly one is due.
        if (completed && credits != 1)
            violations_.push_back(name + ": a completed rewarded video credited " + std::to_string(credits) + " times");
        // Any other ending, an empty closedHow included, must credit nothing.
        if (!completed && credits != 0)
            violations_.push_back(name + ": a rewarded video that was not completed credited " + std::to_string(credits) + " times");
    }
}
