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

float MobileInputWheel::bearing(Vec2 p) const {
    const Vec2 d = p - centre();
    return std::atan2(d.x, d.y) * kDegrees;
}

void MobileInputWheel::pointerPressed(Vec2 p) {
    lastBearing_ = bearing(p);
    if (kind == Kind::Pad) pointerDragged(p);
}

void MobileInputWheel::pointerDragged(Vec2 p) {
    if (kind == Kind::Wheel) {
        const float now = bearing(p);
        angle_ = std::clamp(angle_ + wrapped(now - lastBearing_), -maxAngle, maxAngle);
        lastBearing_ = now;
        steerTo(angle_ / maxAngle);
        return;
    }
    const engine::RectTransform* rt = rectTransform();
    const float half = rt ? rt->canvasRect().width / 2 : 1;
    padOffset_ = std::clamp(p.x - centre().x, -half, half);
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

void MobileInputWheel::placeKnob() {
    engine::RectTransform* box = knob ? knob->getComponent<engine::RectTransform>() : nullptr;
    const engine::RectTransform* rt = rectTransform();
    if (!box || !rt) return;
    const engine::Rect r = rt->canvasRect();
    box->anchorMin = box->anchorMax = box->pivot = {0.5f, 0.5f};
    if (kind == Kind::Pad) {
        box->anchoredPosition = {padOffset_, 0};
        return;
    }
    // On the rim, a little inside it, at the wheel's turn from straight up.
    const float radius = std::min(r.width, r.height) / 2 - box->sizeDelta.y * 0.6f;
    const float a = angle_ / kDegrees;
    box->anchoredPosition = {radius * std::sin(a), radius * std::cos(a)};
}
