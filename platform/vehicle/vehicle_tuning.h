#pragma once
// What makes one car drive the way it does. Units: metres, kilograms, seconds, m/s, N, RPM.
// Read by VehicleTuningTable from assets/cars/cars.ini (shared with the menu: looks, top speed,
// acceleration, handling, mass) and assets/cars/vehicles.ini (the physical details).
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/image/texture.h"

namespace platform {

struct VehicleTuning {
    int number = 0;
    std::string name = "Car";

    // Looks (cars.ini).
    engine::Color colour{0.8f, 0.8f, 0.8f, 1};
    engine::Vec3 body{4, 0.8f, 1.8f};       // length, height, width of the lower body box, m
    engine::Vec3 cabin{1.8f, 0.6f, 0.4f};   // length, height, set-back from the body's centre, m

    // Mass and performance (cars.ini).
    float mass = 1200;            // kg
    float topSpeed = 150;         // km/h; the drive fades out as the car nears it
    float accelerationTime = 9;   // s from 0 to 100 km/h, roughly, on flat ground
    float handling = 5;           // 1..10: grip and steering response

    // Wheels and suspension (vehicles.ini).
    float wheelRadius = 0.4f;        // m
    float wheelWidth = 0.3f;         // m, looks only
    float wheelBase = 0;             // m between axles; 0 = 62 % of the body length
    float track = 0;                 // m between left and right wheels; 0 = body width - wheel width
    float suspensionTravel = 0.3f;   // m the wheel can move up from full droop
    float suspensionFrequency = 1.8f;  // Hz of the sprung body bouncing on its springs
    float suspensionDamping = 0.55f;   // damping ratio (1 = no overshoot)
    float antiRoll = 0.6f;           // share of each axle's weight moved between its wheels per metre of lean
    float centerOfMassHeight = -0.15f;  // m above the body box's centre (low keeps it off its roof)

    // Tyres and steering (vehicles.ini).
    float grip = 1.1f;               // friction coefficient of the tyres (load × grip = most force)
    float rearGripShare = 1.0f;      // rear tyres' grip relative to the front
    float handbrakeGrip = 0.35f;     // share of rear side grip left with the handbrake on
    float maxSteerAngle = 32;        // degrees at walking pace
    float highSpeedSteerAngle = 7;   // degrees at top speed (calmer at speed)
    float steerSpeed = 4;            // full lock per second the wheels can turn
    // Turning in slows with speed, so an on/off key or arrow held briefly at speed nudges the car;
    // coming back to straight keeps `steerSpeed`. Full locks per second at top speed; 0 = steerSpeed.
    float highSpeedSteerSpeed = 0;
    // The most cornering a full lock asks of the front tyres, in multiples of their grip: past
    // that, more angle only scrubs, so a full lock at speed is a hard turn rather than a slide.
    // 0 = no limit.
    float steerGripLimit = 0;
    bool frontWheelDrive = false;    // false: the rear wheels drive; all-wheel when allWheelDrive
    bool allWheelDrive = false;

    // Engine and gearbox (vehicles.ini).
    float idleRpm = 900;
    float maxRpm = 7000;
    int gears = 5;                   // forward gears
    float shiftDelay = 0.25f;        // s a shift takes (little drive meanwhile)
    float brakeForce = 9000;         // N for the whole car at full brake
    float boostForce = 0;            // N extra forward push while boost is held; 0 = 35 % of mass × g
    float downforce = 1.2f;          // N per (m/s)² pressing the car down at speed
    float airControl = 5;            // rad/s² of air pitch and yaw at full input

    // Derived figures.
    float topSpeedMs() const { return topSpeed / 3.6f; }
    float wheelBaseOrDefault() const { return wheelBase > 0 ? wheelBase : body.x * 0.62f; }
    float trackOrDefault() const { return track > 0 ? track : body.z - wheelWidth * 0.6f; }
};

}  // namespace platform
