/*
 * Turns a finger on the wheel or pad into a steering value for MobileInput. A press sets the
 * starting bearing, each drag updates the turn or offset, and steerTo() passes the result on and
 * moves the knob. Release and cancel both return everything to the middle.
 */
#include "gameplay/controls/mobile_input_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "gameplay/controls/mobile_input.h"

using engine::Vec2;

namespace {
constexpr float kDegrees = 180.0f / engine::kPi;

// Into -180..180, so a turn across straight down is a small step, not a whole turn back.
float wrapped(float degrees) { return std::remainder(degrees, 360.0f); }
}  // namespace

Vec2 MobileInputWheel::centre() const {
    const engine::RectTransform* rt = rectTransform();
    return rt ? rt->canvasCenter() : Vec2{};
}

// With x given first, atan2 measures from straight up: a point right above the centre is 0, one to
// its right is 90.
float MobileInputWheel::bearing(Vec2 p) const {
    const Vec2 d = p - centre();
    return std::atan2(d.x, d.y) * kDegrees;
}

void MobileInputWheel::pointerPressed(Vec2 p) {
    lastBearing_ = bearing(p);
    // A pad steers from the first touch. A wheel only notes where it was gripped, so it does not
    // jump to the finger.
    if (kind == Kind::Pad) pointerDragged(p);
}

void MobileInputWheel::pointerDragged(Vec2 p) {
    if (kind == Kind::Wheel) {
        const float now = bearing(p);
        // From 170 to -170 the raw difference is -340, which wraps to a turn of 20. Since the sum
        // itself is clamped, turning back from full lock takes effect at once.
        angle_ = std::clamp(angle_ + wrapped(now - lastBearing_), -maxAngle, maxAngle);
        lastBearing_ = now;
        steerTo(angle_ / maxAngle);
        return;
    }
    const engine::RectTransform* rt = rectTransform();
    const float half = rt ? rt->canvasRect().width / 2 : 1;
    padOffset_ = std::clamp(p.x - centre().x, -half, half);
    // At the pad's edge this gives 1 / 0.8 = 1.25, which SetSteer limits to 1, while the knob
    // still follows the finger.
    steerTo(padOffset_ / (half * padReach));
}

void MobileInputWheel::pointerReleased(Vec2, bool) { pointerCancelled(); }

void MobileInputWheel::pointerCancelled() {
    angle_ = 0;
    padOffset_ = 0;
    steerTo(0);
}

void MobileInputWheel::steerTo(float steer) {
    if (input) input->SetSteer(steer);
    placeKnob();
}

namespace {
engine::RectTransform* centred(const engine::Ref<engine::SceneObject>& o) {
    engine::RectTransform* box = o ? o->getComponent<engine::RectTransform>() : nullptr;
    if (box) box->anchorMin = box->anchorMax = box->pivot = {0.5f, 0.5f};
    return box;
}

// The reverse of bearing(): 0 degrees points straight up and 90 to the right.
Vec2 atBearing(float degrees, float radius) {
    const float a = degrees / kDegrees;
    return {radius * std::sin(a), radius * std::cos(a)};
}
}  // namespace

void MobileInputWheel::placeKnob() {
    const engine::RectTransform* rt = rectTransform();
    engine::RectTransform* box = centred(knob);
    if (!rt) return;
    if (kind == Kind::Pad) {
        if (box) box->anchoredPosition = {padOffset_, 0};
        return;
    }
    const engine::Rect r = rt->canvasRect();
    // On the rim, a little inside it, at the wheel's turn from straight up.
    if (box) box->anchoredPosition = atBearing(angle_, std::min(r.width, r.height) / 2 - box->sizeDelta.y * 0.6f);
    for (const Spoke& s : spokes)
        if (engine::RectTransform* mark = centred(s.mark)) mark->anchoredPosition = atBearing(angle_ + s.bearing, s.radius);
}
