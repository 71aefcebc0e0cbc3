#pragma once
// The autopilot's hands on a keyboard: turns what the driver wants (steering -1..1, throttle and
// brake 0..1) into presses and releases of the arrow keys, the only input a keyboard player has.
// A wish acts `reactionDelay` after it was formed, as a person's would; partial steering comes
// from tapping a key on and off against the steering the keys have built up, never from an
// analog value.
#include <deque>
#include <utility>

#include "engine/input/key.h"

struct DriveWish {
    float steer = 0;     // -1 full left .. 1 full right
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1; held with no throttle it also reverses a stopped car
    bool reset = false;  // put the car back on its wheels at the last checkpoint
};

class AutopilotKeys {
public:
    static constexpr float kReactionDelay = 0.2f;  // s
    static constexpr float kMinimumHold = 0.06f;   // s a key stays down or up, as a finger would

    // A wish formed at `now` (s); it acts from now + kReactionDelay.
    void wish(double now, DriveWish w);
    // Presses and releases the keys for `now`; `steering` is the steering the keys have built up
    // (the engine's smoothed "Horizontal" axis), as the driver feels it.
    void press(double now, float steering);
    // Lets go of every key this driver holds.
    void releaseAll();

    bool held(engine::Key key) const;

private:
    struct Timed {
        double at = 0;
        DriveWish wish;
    };
    void set(engine::Key key, bool down, double now);

    std::deque<Timed> pending_;
    DriveWish acting_;
    bool down_[5] = {false, false, false, false, false};  // Up, Down, Left, Right, R
    double changedAt_[5] = {-1, -1, -1, -1, -1};
};
