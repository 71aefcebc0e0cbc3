/*
 * Carries one frame of car state by value from DrivenCar::engineReadings to the bridges, which
 * therefore need no vehicle types.
 */
#pragma once
// What the engine-sound bridges read from the car each frame.
struct EngineSoundReadings {
    float speed = 0;              // m/s
    float burnout = 0;
    // Defaults to all wheels down, so a car without a vehicle never sounds airborne.
    int groundedWheels = 4;
    float acceleratorInput = 0;
    float brakeInput = 0;
    bool reversing = false;
    bool brakeIsReverse = false;
    bool ignition = true;
    float health = 1;             // 0..1
    float minPitch = 0.5f;
    float maxPitch = 2.0f;
    float damagePitchWobble = 0;
    bool shifting = false;
    bool raisePitchBetweenShifts = false;
    float maxRPM = 7000;
    float shiftTime = 0;
    float shiftDelay = 0.3f;
    float feedbackRPM = 0;
};
