/*
 * Turns the car's readings into speed, RPM and shift state for the engine sound. onStart looks up
 * the car and the sound once; update then fetches fresh readings and hands them to step, which
 * smooths a pitch, derives the RPM from it and ends with the subclass's setPedal. Pitch and RPM
 * carry over between frames, so the result depends on earlier calls.
 */
#include "gameplay/vehicle/engine_sound_bridge.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "gameplay/vehicle/driven_car.h"

namespace {
float blend(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
constexpr float kMaxSoundSpeed = 250.0f;  // km/h
}  // namespace

void EngineSoundBridge::onStart() {
    car = object().root();
    engineGameobject = car->findChild("engine");
    if (!engineGameobject) engineGameobject = car->findChild("chassis/engine");
    sound = getComponent<platform::EngineSoundBase>();
    // Only the engine-sound package sounds.
    if (engineGameobject)
        if (auto* own = engineGameobject->getComponent<engine::AudioSource>()) engine::SceneObject::destroy(own);
    if (sound) sound->maxSpeed = kMaxSoundSpeed;
}

void EngineSoundBridge::update() {
    if (car) step(DrivenCar::engineReadings(*car), engine::Time::deltaTime(), static_cast<float>(engine::Time::time()));
}

void EngineSoundBridge::step(const EngineSoundReadings& r, float deltaTime, float time) {
    platform::EngineSoundBase* s = sound.get();
    if (!s) return;
    // From m/s to km/h, the unit of maxSpeed: 20 becomes 72.
    s->carCurrentSpeed = r.speed * 3.6f;
    s->isShifting = r.shifting;
    actualAccel = blend(0.1f, std::max(0.1f, r.burnout), r.burnout);
    if (!r.ignition) targetPitch = 0;
    if (r.ignition && r.health > 0) {
        if (!s->enabled()) s->setEnabled(true);
        airPitch = r.groundedWheels == 0 && actualAccel == 0 ? blend(airPitch, 0, deltaTime * 0.5f) : 1.0f;
        const float a = actualAccel != 0 ? 1.0f : (r.groundedWheels > 0 ? 0.5f : 1.0f);
        float b = 1;
        // The delay is a divisor below, so zero must be kept out. With a delay of 0.3 and a shift
        // time of 0.15, the sine gives 1 and the other form 0.0225 / 0.3 = 0.075.
        if (r.shifting && r.shiftDelay > 0)
            b = r.raisePitchBetweenShifts ? std::sin(r.shiftTime / r.shiftDelay * engine::kPi)
                                          : std::min(r.shiftDelay, r.shiftTime * r.shiftTime) / r.shiftDelay;
        pitchFactor = a * b * airPitch;
        targetPitch = r.maxRPM != 0 ? std::fabs(r.feedbackRPM * 0.001f / r.maxRPM) * pitchFactor : 0.0f;
        const float damage = 1 - r.health;
        // A 0.02 s frame covers 40 percent of the gap to the target. The sine wobble is zero at
        // full health.
        pitch = blend(pitch, blend(r.minPitch, r.maxPitch, targetPitch), deltaTime * 20) +
                std::sin(time * 200 * damage) * damage * 0.1f * r.damagePitchWobble;
    } else if (s->enabled()) {
        s->setEnabled(false);
    }
    const float limit = s->maxRPMLimit;
    if (rpmSensity < 10) rpmSensity = 10;
    if (r.acceleratorInput > 0) {
        // With pitch 1, a pitch range of 0.5 to 2, limit 8000 and rpmSensity 20, this is 0.75 *
        // 8000 - 400 = 5600.
        s->engineCurrentRPM = (pitch - (r.maxPitch != 0 ? r.minPitch / r.maxPitch : 0.0f)) * limit - limit / rpmSensity;
    } else {
        // At 72 km/h each call takes off 17.2 while the value is above 900.
        if (s->engineCurrentRPM > 900) s->engineCurrentRPM -= r.speed * 3.6f / 10 + 10;
        if (s->engineCurrentRPM < 1) s->engineCurrentRPM = 900;
    }
    setPedal(r);
}
