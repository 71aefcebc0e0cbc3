/*
 * Turns pointer changes into presses, drags, releases and cancels on selectables, keeping one
 * record per pointer id in a shared map. A press is hit-tested against the draw list and its
 * target is remembered; later moves and the release go to that target, not to whatever lies under
 * the finger by then. The exceptions are a sliding finger, which changes target as it moves, and a
 * drag handed over to an enclosing scroll view. Records are changed before a selectable is called,
 * so its handlers see the new state.
 */
#include "engine/ui/event_system.h"

#include <map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

namespace {

// Instant clicks use a pointer of their own so they never disturb a finger that is held down.
constexpr int kClickPointer = -1000;

// A record outlives its press with down false, so the other fields mean something only while down
// is true.
struct PointerState {
    bool down = false;
    Vec2 screen;
    Vec2 pressScreen;
    bool overUi = false;
    // The finger went down on a slide-through control or on no control: it presses whichever
    // slide-through control it is over as it moves.
    bool sliding = false;
    Ref<Selectable> target;
};

std::map<int, PointerState>& pointers() {
    static std::map<int, PointerState> p;
    return p;
}

// A disabled selectable is passed over and the search goes on upwards, while one that is enabled
// but not interactable is returned, which lets it swallow the press.
Selectable* nearestSelectable(const Graphic& g) {
    for (SceneObject* o = &g.object(); o; o = o->parent())
        for (Selectable* s : o->getComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

Vec2 toCanvas(const Selectable& s, Vec2 screen) {
    Canvas* c = s.object().getComponentInParent<Canvas>();
    return c ? c->screenToCanvas(screen) : Canvas::screenToStandard(screen);
}

// The search starts at the parent, so a ScrollRect is never taken as its own enclosing one.
ScrollRect* enclosingScroll(const Selectable& s) {
    SceneObject* parent = s.object().parent();
    if (!parent) return nullptr;
    ScrollRect* scroll = parent->getComponentInParent<ScrollRect>();
    return scroll && scroll->isInteractable() ? scroll : nullptr;
}

}  // namespace

// A sliding finger lets go of the control it has left (or that something now covers) and presses
// the slide-through control it is over now.
void EventSystem::followFinger(int id) {
    PointerState& st = pointers()[id];
    Selectable* under = selectableAt(st.screen);
    if (under && !(under->slideThrough && under->isInteractable())) under = nullptr;
    Selectable* held = st.target.get();
    // Still over the same control, or still over none: returning here keeps a resting finger from
    // pressing again on every frame.
    if (under == held) return;
    st.target.reset();
    if (held) held->pointerCancelled();
    if (!under) return;
    st.target = under;
    under->pointerPressed(toCanvas(*under, st.screen));
}

void EventSystem::followFingers() {
    // The ids are copied out first, because a handler run by followFinger may call clickAt, which
    // adds and erases entries of the map being walked.
    std::vector<int> sliding;
    for (const auto& [id, st] : pointers())
        if (st.down && st.sliding) sliding.push_back(id);
    for (int id : sliding) followFinger(id);
}

Selectable* EventSystem::release(int id, Vec2 screen) {
    PointerState& st = pointers()[id];
    st.screen = screen;
    const bool wasDown = st.down;
    st.down = false;
    Selectable* target = st.target.get();
    st.target.reset();
    if (!wasDown || !target) return nullptr;
    // A control that became non-interactable during the press gets a cancel instead of a release,
    // so no click comes of it.
    if (!target->isInteractable()) {
        target->pointerCancelled();
        return nullptr;
    }
    const bool over = EventSystem::selectableAt(screen) == target;
    target->pointerReleased(toCanvas(*target, screen), over);
    return over ? target : nullptr;
}

Graphic* EventSystem::raycast(Vec2 screen) {
    const std::vector<UiDrawItem> items = UiDrawList::collect();
    // Walks from the last drawn item to the first, so the first hit is the topmost. Each item is
    // tested in the units of its own canvas, since scales may differ.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->raycastable) continue;
        const Vec2 p = it->canvas->screenToCanvas(screen);
        if (!it->rect.contains(p.x, p.y)) continue;
        if (it->clipped && !it->clip.contains(p.x, p.y)) continue;
        return it->graphic;
    }
    return nullptr;
}

Selectable* EventSystem::selectableAt(Vec2 screen) {
    Graphic* g = raycast(screen);
    return g ? nearestSelectable(*g) : nullptr;
}

void EventSystem::pointerDownScreen(Vec2 screen, int id) {
    PointerState& st = pointers()[id];
    // A second down for a pointer already held counts as a move, so its target is not pressed
    // twice without a release between.
    if (st.down) {
        pointerMoveScreen(screen, id);
        return;
    }
    st.down = true;
    st.screen = st.pressScreen = screen;
    Graphic* g = raycast(screen);
    st.overUi = g != nullptr;
    Selectable* s = g ? nearestSelectable(*g) : nullptr;
    // A press on a non-interactable control that is not slide-through leaves no target and no
    // sliding, so the rest of that gesture does nothing, wherever the finger goes.
    st.sliding = !s || s->slideThrough;
    st.target = s && s->isInteractable() ? s : nullptr;
    if (Selectable* t = st.target.get()) t->pointerPressed(toCanvas(*t, screen));
}

void EventSystem::pointerMoveScreen(Vec2 screen, int id) {
    PointerState& st = pointers()[id];
    st.screen = screen;
    if (st.down && st.sliding) {
        followFinger(id);
        return;
    }
    Selectable* target = st.target.get();
    if (!st.down || !target) return;
    if (!target->isInteractable()) {
        st.target.reset();
        target->pointerCancelled();
        return;
    }
    if (target->handlesDrag()) {
        target->pointerDragged(toCanvas(*target, screen));
        return;
    }
    // A drag that starts on a button inside a list scrolls the list instead.
    const Vec2 moved = Canvas::screenToStandard(screen - st.pressScreen);
    // Squared lengths are compared: a move of (6, 7) gives 85, below 100, and stays a press, while
    // (6, 8) gives 100 and starts the scroll.
    if (moved.x * moved.x + moved.y * moved.y < kDragThreshold * kDragThreshold) return;
    ScrollRect* scroll = enclosingScroll(*target);
    if (!scroll) return;
    st.target = scroll;
    const Vec2 pressScreen = st.pressScreen;
    target->pointerCancelled();
    Selectable& list = *scroll;
    // The list is pressed at the original point and then dragged to the current one, so the
    // distance covered before the threshold counts as well.
    list.pointerPressed(toCanvas(list, pressScreen));
    list.pointerDragged(toCanvas(list, screen));
}

void EventSystem::pointerUpScreen(Vec2 screen, int id) { release(id, screen); }

void EventSystem::pointerDown(Vec2 p, int id) { pointerDownScreen(Canvas::standardToScreen(p), id); }
void EventSystem::pointerMove(Vec2 p, int id) { pointerMoveScreen(Canvas::standardToScreen(p), id); }
void EventSystem::pointerUp(Vec2 p, int id) { pointerUpScreen(Canvas::standardToScreen(p), id); }

Selectable* EventSystem::clickAtScreen(Vec2 screen) {
    // A leftover record still marked down would turn the press below into a move, so the click
    // starts from a fresh one.
    pointers().erase(kClickPointer);
    pointerDownScreen(screen, kClickPointer);
    Selectable* took = release(kClickPointer, screen);
    pointers().erase(kClickPointer);
    return took;
}

Selectable* EventSystem::clickAt(Vec2 p) { return clickAtScreen(Canvas::standardToScreen(p)); }

Selectable* EventSystem::clickObject(SceneObject& object) {
    if (!object.activeInHierarchy()) return nullptr;
    RectTransform* rt = object.getComponent<RectTransform>();
    if (!rt) return nullptr;
    const Vec2 centre = rt->canvasCenter();
    Canvas* c = rt->canvas();
    return clickAtScreen(c ? c->canvasToScreen(centre) : Canvas::standardToScreen(centre));
}

Button* EventSystem::findButtonByCaption(const std::string& caption) {
    std::vector<Button*> matches;
    for (Button* b : SceneObject::findObjectsOfType<Button>())
        for (Text* t : b->object().getComponentsInChildren<Text>())
            if (t->isActiveAndEnabled() && t->text == caption) {
                matches.push_back(b);
                break;
            }
    if (matches.size() <= 1) return matches.empty() ? nullptr : matches.front();
    // Several: the one drawn last is the one a player would see and tap.
    Button* best = matches.front();
    // Each match found later in drawing order replaces the earlier one. Only a graphic on the
    // button's own object counts; if no match has one, the first match stands.
    const std::vector<UiDrawItem> items = UiDrawList::collect();
    for (const UiDrawItem& item : items)
        for (Button* b : matches)
            if (&item.graphic->object() == &b->object()) best = b;
    return best;
}

bool EventSystem::isPointerOverUi(int id) {
    // Looks up with find, as indexing would add a record for an id that was never pressed.
    auto it = pointers().find(id);
    return it != pointers().end() && it->second.down && it->second.overUi;
}

bool EventSystem::isHeld(const Selectable& s) {
    if (!s.isInteractable()) return false;
    for (const auto& [id, st] : pointers())
        if (st.down && st.target.get() == &s && selectableAt(st.screen) == &s) return true;
    return false;
}

void EventSystem::reset() { pointers().clear(); }

}  // namespace engine
