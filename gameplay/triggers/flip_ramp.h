#pragma once
// The lip of a flip ramp: a car driving off it is given a roll about its long axis that brings it
// round once in the time it will be in the air, so a player who hits the ramp lands a barrel roll
// on its wheels. (A ramp raised on one side only tips a car to a lean, and yaws it off line.)
#include "engine/core/component.h"

class FlipRamp : public engine::Component {
public:
    bool rollsLeft = true;   // the right side is raised, so the car goes over onto its left
    float groundLevel = 0;   // world height of the ground the car lands on
    float turns = 1.12f;     // a little over one, so the whole turn is made before the wheels touch
    float minSpeed = 8;      // m/s off the top along the ramp; slower cars just drop off

    void onTriggerExit(engine::Collider& other) override;

    // The starting roll rate (rad/s) that turns a body by `angle` radians before it lands, when it
    // leaves at `verticalSpeed` from `height` above where it lands, under `gravity` (m/s^2,
    // positive), while its turning decays by `angularDrag` per second.
    static float rollRate(float angle, float verticalSpeed, float height, float gravity, float angularDrag);

private:
    double lastRoll_ = -1;  // scaled time of the last roll given; the car's parts leave one by one
};
