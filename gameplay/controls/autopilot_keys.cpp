#include "gameplay/controls/autopilot_keys.h"

#include <cmath>

#include "engine/input/input.h"

using engine::Key;

namespace {
constexpr Key kKeys[5] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::R};
constexpr float kSteerBand = 0.08f;   // steering error a tap does not chase
constexpr float kStraight = 0.04f;    // a wish this small lets go of both steering keys

int slot(Key key) {
    for (int i = 0; i < 5; ++i)
        if (kKeys[i] == key) return i;
    return -1;
}
}  // namespace

void AutopilotKeys::wish(double now, DriveWish w) { pending_.push_back({now + kReactionDelay, w}); }

bool AutopilotKeys::held(Key key) const {
    const int i = slot(key);
    return i >= 0 && down_[i];
}

void AutopilotKeys::set(Key key, bool down, double now) {
    const int i = slot(key);
    if (i < 0 || down_[i] == down) return;
    if (now - changedAt_[i] < kMinimumHold) return;
    down_[i] = down;
    changedAt_[i] = now;
    engine::Input::setKey(key, down);
}

void AutopilotKeys::press(double now, float steering) {
    while (!pending_.empty() && pending_.front().at <= now + 1e-6) {
        acting_ = pending_.front().wish;
        pending_.pop_front();
    }
    const DriveWish& w = acting_;
    set(Key::R, w.reset, now);
    const bool gas = w.throttle > 0.3f || (w.throttle > 0.05f && held(Key::Up));
    set(Key::Down, !gas && w.brake > 0.3f, now);
    set(Key::Up, gas, now);

    // Toward the wished steering: hold the key on the side still to go, let go once past it (the
    // axis then drifts back to the middle by itself), and both off for a straight line.
    Key toward = Key::Right, away = Key::Left;
    if (w.steer < 0) std::swap(toward, away);
    set(away, false, now);
    if (std::fabs(w.steer) < kStraight) {
        set(toward, false, now);
        return;
    }
    const float behind = std::fabs(w.steer) - (w.steer < 0 ? -steering : steering);
    if (behind > kSteerBand)
        set(toward, true, now);
    else if (behind < 0)
        set(toward, false, now);
}

void AutopilotKeys::releaseAll() {
    for (Key key : kKeys) {
        const int i = slot(key);
        if (down_[i]) engine::Input::setKey(key, false);
        down_[i] = false;
    }
    pending_.clear();
    acting_ = {};
}
