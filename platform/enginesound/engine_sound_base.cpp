#include "platform/enginesound/engine_sound_base.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace platform {

namespace {

// Main-thread smoothing (seconds). The engine revs up faster than it falls back.
constexpr float kRiseSeconds = 0.05f;
constexpr float kFallSeconds = 0.12f;
constexpr float kLoadSeconds = 0.04f;
constexpr float kVolumeSeconds = 0.05f;

// Reverse gears are short: the sound tops out at this share of the range from idle to the limit.
constexpr float kReverseRangeShare = 0.6f;
// At full speed the same pedal sounds this much harder: the engine pulls against the road.
constexpr float kRoadLoadShare = 0.2f;

float approach(float value, float target, float seconds, float dt) {
    return value + (target - value) * (1.0f - std::exp(-dt / seconds));
}

}  // namespace

EngineSoundBase::EngineSoundBase(EngineSynth::Voicing voicing, std::uint32_t seed)
    : synth_(std::make_shared<EngineSynth>(voicing, seed)) {
    setTicks(engine::kTickLateUpdate);  // after the bridge has set this frame's inputs
}

void EngineSoundBase::onCreate() { attachSource(); }

void EngineSoundBase::attachSource() {
    engine::AudioSource* source = getComponent<engine::AudioSource>();
    if (!source) source = object().addComponent<engine::AudioSource>();
    source->loop = true;
    // The generator owns the synth, not this component: the audio thread may still call it
    // after the component is gone.
    source->setGenerator([synth = synth_](float* mono, int frames, int sampleRate) {
        synth->render(mono, frames, sampleRate);
    });
    source_ = source;
}

void EngineSoundBase::onEnable() {
    if (!source_) attachSource();
    // Start from silence at the current targets and fade in.
    ++restarts_;
    fade_ = 0;
    rpm_ = targetRpm();
    soundRpm_ = std::min(rpm_, rpmLimit());
    load_ = targetLoad();
    smoothedVolume_ = std::clamp(volume, 0.0f, 1.0f);
    pushParams();
    if (engine::AudioSource* source = source_.get(); source && !source->isPlaying()) source->play();
}

void EngineSoundBase::onDisable() {
    if (engine::AudioSource* source = source_.get()) source->stop();
}

float EngineSoundBase::rpmLimit() const { return std::max(maxRPMLimit, idleRPM + 1.0f); }

float EngineSoundBase::targetRpm() const {
    const float limit = rpmLimit();
    float rpm = std::clamp(engineCurrentRPM, idleRPM, limit);
    if (isReversing) rpm = std::min(rpm, idleRPM + (limit - idleRPM) * kReverseRangeShare);
    return rpm;
}

float EngineSoundBase::targetLoad() const {
    if (isShifting) return 0.0f;
    const float gas = std::max(gasPedalPressing ? 1.0f : 0.0f, std::clamp(gasPedalValue, 0.0f, 1.0f));
    const float speedRatio = maxSpeed > 0 ? std::clamp(std::abs(carCurrentSpeed) / maxSpeed, 0.0f, 1.0f) : 0.0f;
    return gas * (1.0f - kRoadLoadShare + kRoadLoadShare * speedRatio);
}

void EngineSoundBase::lateUpdate() {
    const float dt = engine::Time::unscaledDeltaTime();
    const float target = targetRpm();
    rpm_ = approach(rpm_, target, target > rpm_ ? kRiseSeconds : kFallSeconds, dt);
    const float limit = rpmLimit();
    limiting_ = running_ && target >= limit && rpm_ >= 0.98f * limit;
    soundRpm_ = std::min(rpm_, limit);
    load_ = approach(load_, targetLoad(), kLoadSeconds, dt);
    smoothedVolume_ = approach(smoothedVolume_, std::clamp(volume, 0.0f, 1.0f), kVolumeSeconds, dt);
    // The same linear fade the synth applies per sample.
    const float fadeStep = dt / EngineSynth::kFadeSeconds;
    fade_ = running_ ? std::min(1.0f, fade_ + fadeStep) : std::max(0.0f, fade_ - fadeStep);
    pushParams();
}

void EngineSoundBase::pushParams() {
    EngineSynth::Params p;
    p.rpm = soundRpm_;
    p.cylinders = std::clamp(cylinders, 1, 16);
    p.load = load_;
    p.volume = smoothedVolume_;
    p.pitch = std::max(0.0f, pitchMultiplier);
    p.running = running_;
    p.limiting = limiting_;
    p.restart = restarts_;
    synth_->setParams(p);
}

}  // namespace platform
