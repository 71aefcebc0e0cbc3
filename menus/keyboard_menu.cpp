/*
 * Drives a menu from key presses. Each late update first lets Left and Right change a focused
 * slider or move the focus, then handles Up, Down, Submit and Cancel, and finally redraws the
 * frame, so the frame shows the focus the keys left behind. The state carried between updates is
 * the focused reference, and every use of it is checked again with isReachable, because a popup or
 * a disabled control can make it stale at any time.
 */
#include "menus/keyboard_menu.h"

#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

using engine::Input;
using engine::Selectable;
using engine::Vec2;

namespace {
constexpr float kFrameMargin = 8;
// Sideways distance counts more than distance along the arrow: Down picks the button below, not
// a nearer one off to the side.
constexpr float kSidewaysWeight = 2.5f;

Vec2 centreOf(const Selectable& s) {
    const engine::RectTransform* rt = s.rectTransform();
    return rt ? rt->canvasCenter() : Vec2{};
}

// The walk starts at the object itself, so root counts as being under root.
bool under(const engine::SceneObject& o, const engine::SceneObject* root) {
    for (const engine::SceneObject* p = &o; p; p = p->parent())
        if (p == root) return true;
    return false;
}
}  // namespace

bool KeyboardMenu::isReachable(Selectable& s) const {
    if (!s.isInteractable() || (skip && under(s.object(), skip.get()))) return false;
    engine::RectTransform* rt = s.rectTransform();
    if (!rt) return false;
    engine::Canvas* c = rt->canvas();
    const Vec2 centre = rt->canvasCenter();
    const Vec2 screen = c ? c->canvasToScreen(centre) : engine::Canvas::standardToScreen(centre);
    // The hit test must return this very control. If something selectable lies over its centre,
    // that one is returned instead and this one is unreachable.
    return engine::EventSystem::selectableAt(screen) == &s;
}

std::vector<Selectable*> KeyboardMenu::reachable() const {
    std::vector<Selectable*> out;
    for (Selectable* s : engine::SceneObject::findObjectsOfType<Selectable>())
        if ((s->object().getComponent<engine::Button>() || s->object().getComponent<engine::Slider>()) && isReachable(*s))
            out.push_back(s);
    return out;
}

// Without a usable focus the direction is ignored and the first control is chosen, which is why
// submit can pass a zero direction.
void KeyboardMenu::move(Vec2 direction) {
    const std::vector<Selectable*> options = reachable();
    if (options.empty()) return;
    Selectable* current = focused.get();
    if (!current || !isReachable(*current)) {
        // The first control a reader meets: the topmost, then the leftmost.
        Selectable* first = options.front();
        for (Selectable* s : options) {
            const Vec2 a = centreOf(*s), b = centreOf(*first);
            // Canvas y grows upwards. Centres within 1 unit of height count as one row, where the
            // smaller x wins.
            if (a.y > b.y + 1 || (std::abs(a.y - b.y) <= 1 && a.x < b.x)) first = s;
        }
        focused = first;
        return;
    }
    const Vec2 from = centreOf(*current);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : options) {
        if (s == current) continue;
        const Vec2 d = centreOf(*s) - from;
        const float along = d.x * direction.x + d.y * direction.y;
        // Controls behind the current one, or level with it to within 1 unit, are not candidates;
        // if none remain, the focus stays put.
        if (along <= 1) continue;
        const float sideways = std::abs(d.x * direction.y - d.y * direction.x);
        // For a unit direction this cross product is the distance off the arrow's line.
        const float score = along + kSidewaysWeight * sideways;
        // The lowest score wins. With Down, a button 100 straight below scores 100, while one 40
        // below and 60 aside scores 40 + 2.5 * 60 = 190.
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) focused = best;
}

// With no reachable focus, the press only picks a control and clicks nothing, so the player sees
// the frame before confirming. A focused slider ignores Submit.
void KeyboardMenu::submit() {
    Selectable* s = focused.get();
    if (!s || !isReachable(*s)) {
        move({0, 0});
        return;
    }
    if (s->object().getComponent<engine::Button>()) engine::EventSystem::clickObject(s->object());
}

void KeyboardMenu::back() {
    // Names form the outer loop, so an earlier name wins whatever order the scene lists its
    // buttons in. One press clicks at most one button.
    for (const std::string& name : backButtons)
        for (auto* b : engine::SceneObject::findObjectsOfType<engine::Button>())
            if (b->object().name() == name && isReachable(*b)) {
                engine::EventSystem::clickObject(b->object());
                return;
            }
}

void KeyboardMenu::lateUpdate() {
    auto* slider = focused ? focused->object().getComponent<engine::Slider>() : nullptr;
    // Left and Right pressed in the same frame cancel out to 0.
    const float sideways = (Input::getButtonDownOnTop("Menu Right") ? 1.0f : 0.0f) - (Input::getButtonDownOnTop("Menu Left") ? 1.0f : 0.0f);
    if (slider && sideways != 0 && isReachable(*focused)) {
        // One press moves a tenth of the slider's range: 2 on a slider from 0 to 20.
        slider->setValue(slider->value() + sideways * kSliderStep * (slider->maxValue() - slider->minValue()));
    } else if (sideways != 0) {
        move({sideways, 0});
    }
    if (Input::getButtonDownOnTop("Menu Up")) move({0, 1});
    if (Input::getButtonDownOnTop("Menu Down")) move({0, -1});
    if (Input::getButtonDownOnTop("Submit")) submit();
    if (Input::getButtonDownOnTop("Cancel")) back();
    placeFrame();
}

void KeyboardMenu::placeFrame() {
    if (!frame) return;
    Selectable* s = focused.get();
    const bool show = s && isReachable(*s);
    if (frame->activeSelf() != show) frame->setActive(show);
    if (!show) return;
    auto* box = frame->getComponent<engine::RectTransform>();
    const engine::RectTransform* target = s->rectTransform();
    // Frame and selectables are UI objects; one without a rect transform has nothing to frame.
    if (!box || !target) return;
    const engine::Rect r = target->canvasRect();
    box->anchorMin = box->anchorMax = {0, 0};
    box->pivot = {0.5f, 0.5f};
    // With the anchors at the parent's corner and the pivot in the middle, this is the target's
    // centre: x 100 and width 200 give 200, and the frame is 200 + 2 * 8 = 216 wide.
    box->anchoredPosition = {r.x + r.width / 2, r.y + r.height / 2};
    box->sizeDelta = {r.width + 2 * kFrameMargin, r.height + 2 * kFrameMargin};
}
