/*
 * Turns device changes into per-frame input state. The feeding calls push closures onto a queue in
 * one shared State, and beginFrame runs the feeders, applies the queue in order, forwards pointer
 * changes to the EventSystem and then steps the smoothed axes. Presses and releases are stamped
 * with the frame number, so the reads compare stamps and nothing has to clear them. Reads meant
 * for the game also ask covered(), which answers once per frame. Calls that use State go through
 * install first, because it may replace that State.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {

// At 60 frames a second a step is 0.05, so a held key takes about twenty frames from rest to full
// deflection.
constexpr float kSensitivity = 3.0f;
constexpr float kGravity = 3.0f;
constexpr float kMouseAxisPerPixel = 0.1f;

// A level plus the frames of its last two changes. Pressed and released within one frame, it has
// both stamps equal to the current frame, so wentDown and wentUp are both true while held is
// false.
struct Edge {
    bool held = false;
    long downFrame = -1;
    long upFrame = -1;

    void set(bool down) {
        // A repeated report of the same level must not renew the stamp, or a held key would read
        // as pressed again.
        if (down == held) return;
        held = down;
        (down ? downFrame : upFrame) = Time::frameCount();
    }
    bool wentDown() const { return downFrame == Time::frameCount(); }
    bool wentUp() const { return upFrame == Time::frameCount(); }
};

// Stays in the map after release, so the last position remains readable; edge.held tells whether
// it is down.
struct Pointer {
    Vec2 position;
    Edge edge;
    long order = 0;
};

struct KeyAxis {
    std::vector<Key> negative, positive;
};

struct State {
    std::array<Edge, static_cast<std::size_t>(Key::Count)> keys;
    std::map<int, Pointer> pointers;
    long pointerOrder = 0;
    std::array<Edge, 3> mouseButtons;  // 0 mirrors pointer 0
    Vec2 mouseDelta;
    Vec3 acceleration{0, 0, -1};
    bool keyboard = false;
    std::map<std::string, float> smoothed;  // keyboard part of the smoothed axes
    std::map<std::string, float> external;
    std::map<std::string, Edge> externalButtons;
    std::vector<std::function<void()>> queue;
    std::vector<void (*)()> feeders;
    std::set<std::string> warned;
    long coverFrame = -1;  // the frame `cover` was asked in
    bool cover = false;
};

State& state() {
    static State s;
    return s;
}

const std::map<std::string, KeyAxis>& keyAxes() {
    static const std::map<std::string, KeyAxis> axes = {
        {"Horizontal", {{Key::Left, Key::A}, {Key::Right, Key::D}}},
        {"Vertical", {{Key::Down, Key::S}, {Key::Up, Key::W}}},
    };
    return axes;
}

// Buttons may share a key: one press of Escape makes both "Pause" and "Cancel" go down.
const std::map<std::string, std::vector<Key>>& buttonKeys() {
    static const std::map<std::string, std::vector<Key>> buttons = {
        {"Reset Rotation", {Key::R}},
        {"Reset Position", {Key::Backspace}},
        {"Handbrake", {Key::Space}},
        {"Boost", {Key::LeftShift, Key::RightShift}},
        {"Camera", {Key::C}},
        {"Pause", {Key::P, Key::Escape}},
        {"Submit", {Key::Return}},
        {"Cancel", {Key::Escape}},
        {"Menu Up", {Key::Up}},
        {"Menu Down", {Key::Down}},
        {"Menu Left", {Key::Left}},
        {"Menu Right", {Key::Right}},
    };
    return buttons;
}

// Does no range check; callers taking a key from outside must first test it against Key::Count.
Edge& key(Key k) { return state().keys[static_cast<std::size_t>(k)]; }

// Set once by the game and never cleared: a function, not state (a new boot keeps it).
std::string (*&coverQuery())() {
    static std::string (*query)() = nullptr;
    return query;
}

// Asked once a frame: every read of a frame sees the same answer.
bool covered() {
    State& st = state();
    // The stamp is written after the query returns, so the query must not itself call a read that
    // asks covered(). A surface that opens after the frame's first such read counts from the next
    // frame.
    if (st.coverFrame != Time::frameCount()) {
        std::string (*query)() = coverQuery();
        st.cover = query && !query().empty();
        st.coverFrame = Time::frameCount();
    }
    return st.cover;
}

bool anyHeld(const std::vector<Key>& ks) {
    return std::any_of(ks.begin(), ks.end(), [](Key k) { return key(k).held; });
}

// Gives -1, 0 or 1. Left with D cancels to 0, and Left with A still counts once.
float keyRaw(const KeyAxis& a) { return (anyHeld(a.positive) ? 1.0f : 0.0f) - (anyHeld(a.negative) ? 1.0f : 0.0f); }

// The min and max stop an overshoot: 0.98 with a step of 0.05 towards 1 ends at exactly 1.
float moveTowards(float from, float to, float step) {
    if (from < to) return std::min(from + step, to);
    return std::max(from - step, to);
}

void warnOnce(const std::string& what) {
    if (state().warned.insert(what).second) Log::warning(what);
}

// The non-keyboard parts of an axis: the pointer for the mouse and look axes, plus any analog value.
float extraPart(const std::string& name) {
    State& st = state();
    float v = 0;
    if (name == "Mouse X" || name == "Look X") v += st.mouseDelta.x * kMouseAxisPerPixel;
    if (name == "Mouse Y" || name == "Look Y") v += st.mouseDelta.y * kMouseAxisPerPixel;
    // Found by exact name, so a value fed to "Look X" does not show in "Mouse X". It lasts until
    // the next value is fed, whereas the mouse part is cleared each frame.
    if (auto it = st.external.find(name); it != st.external.end()) v += it->second;
    return v;
}

// A name created by setAxisValue becomes known only when beginFrame applies that change.
bool knownAxis(const std::string& name) {
    return keyAxes().count(name) || state().external.count(name) || name == "Mouse X" || name == "Mouse Y" ||
           name == "Look X" || name == "Look Y";
}

void applyPointer(Vec2 pos, bool down, int id) {
    State& st = state();
    auto [it, isNew] = st.pointers.try_emplace(id);
    Pointer& p = it->second;
    // A new pointer counts as moved even at the default position, so the EventSystem hears of it
    // before any press. It adds no mouse delta, having no earlier position to measure from.
    if (isNew || !(p.position == pos)) {
        if (id == 0 && !isNew) st.mouseDelta = st.mouseDelta + (pos - p.position);
        p.position = pos;
        EventSystem::pointerMoveScreen(pos, id);
    }
    if (down != p.edge.held) {
        p.edge.set(down);
        // A finger that lifts and returns goes to the end: with 1 and 2 down, lifting and pressing
        // 1 again makes 2 the first touch.
        if (down) p.order = ++st.pointerOrder;
        if (id == 0) st.mouseButtons[0].set(down);
        if (down)
            EventSystem::pointerDownScreen(pos, id);
        else
            EventSystem::pointerUpScreen(pos, id);
    }
}

void beginFrame() {
    State& st = state();
    // Loops over a copy, because a feeder that calls addFeeder could reallocate the list. Changes
    // that feeders queue are applied in this same frame, since the queue is taken afterwards.
    for (void (*feeder)() : std::vector<void (*)()>(st.feeders)) feeder();
    st.mouseDelta = {};
    // Handlers (UI callbacks) may feed more input; that waits for the next frame.
    std::vector<std::function<void()>> queued;
    queued.swap(st.queue);
    for (auto& change : queued) change();
    // What lies under a held finger may have changed without it moving (a panel opened).
    EventSystem::followFingers();

    // Stepped after the queue, so keys that changed this frame already steer the axes.
    const float dt = Time::unscaledDeltaTime();
    for (const auto& [name, axis] : keyAxes()) {
        const float raw = keyRaw(axis);
        float& v = st.smoothed[name];
        if (raw == 0) {
            v = moveTowards(v, 0, kGravity * dt);
        } else {
            // At 0.6 with the opposite key held, the value drops to 0 and then steps to -0.05 at
            // 60 frames a second, instead of first sliding back.
            if (v * raw < 0) v = 0;  // reversing snaps through zero
            v = moveTowards(v, raw, kSensitivity * dt);
        }
    }
}

// Looks for beginFrame in the hook list itself instead of keeping a flag, so dropping the hooks is
// enough to make the next install start over.
bool hookInstalled() {
    for (const auto& h : Engine::hooks().beginFrame)
        if (auto* f = h.target<void (*)()>(); f && *f == &beginFrame) return true;
    return false;
}

void queue(std::function<void()> change) {
    // Must come before the push: an install that resets the state would throw the new change away.
    Input::install();
    state().queue.push_back(std::move(change));
}

}  // namespace

void Input::install() {
    if (hookInstalled()) return;
    state() = State{};
    EventSystem::reset();
    Engine::hooks().beginFrame.push_back(&beginFrame);
}

void Input::addFeeder(void (*feeder)()) {
    install();
    auto& f = state().feeders;
    if (std::find(f.begin(), f.end(), feeder) == f.end()) f.push_back(feeder);
}

// Key::None passes the range test but reads as up, because setKey refuses to change it.
bool Input::getKey(Key k) {
    install();
    return k < Key::Count && !covered() && key(k).held;
}
bool Input::getKeyDown(Key k) {
    install();
    return !covered() && getKeyDownOnTop(k);
}
bool Input::getKeyDownOnTop(Key k) {
    install();
    return k < Key::Count && key(k).wentDown();
}
// A key let go while the game is covered gives no key-up later, as its stamp belongs to that
// earlier frame. Code waiting for a release should also look at getKey.
bool Input::getKeyUp(Key k) {
    install();
    return k < Key::Count && !covered() && key(k).wentUp();
}

void Input::setCoverQuery(std::string (*query)()) { coverQuery() = query; }

// Asks the query afresh on each call, so within a frame it can differ from the answer the reads
// share.
std::string Input::coveredBy() {
    std::string (*query)() = coverQuery();
    return query ? query() : std::string();
}

float Input::getAxis(const std::string& name) {
    install();
    // Tested before the cover, so an unknown name is reported even while something covers the
    // game.
    if (!knownAxis(name)) {
        warnOnce("Input axis \"" + name + "\" is not set up");
        return 0;
    }
    if (covered()) return 0;
    float v = extraPart(name);
    if (auto it = state().smoothed.find(name); it != state().smoothed.end()) v += it->second;
    // Keys and analog parts are summed first: a full key plus a stick at 0.5 still reads 1.
    return std::clamp(v, -1.0f, 1.0f);
}

float Input::getAxisRaw(const std::string& name) {
    install();
    if (!knownAxis(name)) {
        warnOnce("Input axis \"" + name + "\" is not set up");
        return 0;
    }
    if (covered()) return 0;
    float v = extraPart(name);
    // Takes the keys as they are now, so this part jumps straight from 0 to 1 where getAxis ramps
    // up.
    if (auto it = keyAxes().find(name); it != keyAxes().end()) v += keyRaw(it->second);
    return std::clamp(v, -1.0f, 1.0f);
}

namespace {
bool knownButton(const std::string& name) {
    if (buttonKeys().count(name) || state().externalButtons.count(name)) return true;
    warnOnce("Input button \"" + name + "\" is not set up");
    return false;
}
}  // namespace

bool Input::getButton(const std::string& name) {
    install();
    if (!knownButton(name) || covered()) return false;
    auto keys = buttonKeys().find(name);
    auto ext = state().externalButtons.find(name);
    return (keys != buttonKeys().end() && anyHeld(keys->second)) ||
           (ext != state().externalButtons.end() && ext->second.held);
}

bool Input::getButtonDown(const std::string& name) {
    install();
    return !covered() && getButtonDownOnTop(name);
}

bool Input::getButtonDownOnTop(const std::string& name) {
    install();
    if (!knownButton(name)) return false;
    // One newly pressed source is enough, even if another is already held: pressing RightShift
    // while LeftShift is down reports "Boost" down again.
    bool down = false;
    if (auto keys = buttonKeys().find(name); keys != buttonKeys().end())
        for (Key k : keys->second) down = down || key(k).wentDown();
    if (auto ext = state().externalButtons.find(name); ext != state().externalButtons.end())
        down = down || ext->second.wentDown();
    return down;
}

bool Input::getButtonUp(const std::string& name) {
    install();
    if (!knownButton(name) || covered()) return false;
    bool up = false;
    if (auto keys = buttonKeys().find(name); keys != buttonKeys().end())
        for (Key k : keys->second) up = up || key(k).wentUp();
    if (auto ext = state().externalButtons.find(name); ext != state().externalButtons.end())
        up = up || ext->second.wentUp();
    // Letting go of one of two bound keys while the other is held is no release.
    return up && !getButton(name);
}

// Not blanked by a cover. Before pointer 0 is first fed it gives a default Vec2.
Vec2 Input::mousePosition() {
    install();
    auto it = state().pointers.find(0);
    return it == state().pointers.end() ? Vec2{} : it->second.position;
}

bool Input::getMouseButton(int b) {
    install();
    // The range test must precede the cast, which would turn -1 into a huge index.
    return b >= 0 && b < 3 && !covered() && state().mouseButtons[static_cast<std::size_t>(b)].held;
}
bool Input::getMouseButtonDown(int b) {
    install();
    return b >= 0 && b < 3 && !covered() && state().mouseButtons[static_cast<std::size_t>(b)].wentDown();
}
bool Input::getMouseButtonUp(int b) {
    install();
    return b >= 0 && b < 3 && !covered() && state().mouseButtons[static_cast<std::size_t>(b)].wentUp();
}

namespace {
// Returns pointers into the state's map, so use the result before anything can reset the state.
// Ranks come from a rising counter, so no two held pointers tie.
std::vector<const std::pair<const int, Pointer>*> touchesInOrder() {
    std::vector<const std::pair<const int, Pointer>*> out;
    for (const auto& p : state().pointers)
        if (p.second.edge.held) out.push_back(&p);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->second.order < b->second.order; });
    return out;
}
}  // namespace

int Input::touchCount() {
    install();
    return covered() ? 0 : static_cast<int>(touchesInOrder().size());
}

Touch Input::touch(int index) {
    install();
    auto touches = touchesInOrder();
    // The empty result has finger id 0, just like a real touch of pointer 0, so check touchCount
    // first.
    if (covered() || index < 0 || index >= static_cast<int>(touches.size())) return {};
    const auto* p = touches[static_cast<std::size_t>(index)];
    return {p->first, p->second.position};
}

Vec3 Input::acceleration() {
    install();
    return covered() ? Vec3{0, 0, -1} : state().acceleration;
}

bool Input::keyboardAttached() {
    install();
    return state().keyboard;
}

// Takes effect at once, unlike the device changes, which wait for the next beginFrame.
void Input::setKeyboardAttached(bool attached) {
    install();
    state().keyboard = attached;
}

void Input::setKey(Key k, bool down) {
    if (k <= Key::None || k >= Key::Count) return;
    queue([k, down] { key(k).set(down); });
}

void Input::setPointer(Vec2 pos, bool down, int id) {
    queue([pos, down, id] { applyPointer(pos, down, id); });
}

void Input::setMouseButton(int b, bool down) {
    if (b == 0) {
        // The position is read when the change runs, so a setPointer queued just before has
        // already moved the pointer.
        queue([down] { applyPointer(mousePosition(), down, 0); });
        return;
    }
    if (b < 0 || b >= 3) return;
    // Buttons 1 and 2 change only their own edge; no EventSystem call is made for them.
    queue([b, down] { state().mouseButtons[static_cast<std::size_t>(b)].set(down); });
}

void Input::setAcceleration(Vec3 g) {
    queue([g] { state().acceleration = g; });
}

void Input::setAxisValue(const std::string& name, float value) {
    queue([name, value] { state().external[name] = value; });
}

void Input::setButtonValue(const std::string& name, bool down) {
    queue([name, down] { state().externalButtons[name].set(down); });
}

// Goes through the queue too, so changes fed earlier are applied first and then released. Analog
// axis values and the acceleration keep their last values.
void Input::releaseAll() {
    queue([] {
        State& st = state();
        for (Edge& e : st.keys) e.set(false);
        for (auto& b : st.mouseButtons) b.set(false);
        for (auto& [name, e] : st.externalButtons) e.set(false);
        // Collected first, so the UI callbacks that applyPointer may trigger do not run while the
        // map is being walked. Going through applyPointer gives the EventSystem a release for each
        // held pointer at its last position.
        std::vector<std::pair<int, Vec2>> down;
        for (const auto& [id, p] : st.pointers)
            if (p.edge.held) down.push_back({id, p.position});
        for (const auto& [id, pos] : down) applyPointer(pos, false, id);
    });
}

}  // namespace engine
