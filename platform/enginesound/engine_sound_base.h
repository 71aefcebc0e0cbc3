#pragma once
// What the full and the mobile engine sounds share: the inputs a bridge sets every step, their
// translation into synthesis targets (smoothed here per frame, and again per sample by the synth),
// and the AudioSource whose generator plays the synth. Headless nothing is heard, but the targets
// are still computed and readable.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "platform/enginesound/engine_synth.h"

namespace platform {

class EngineSoundBase : public engine::Component {
public:
    // Inputs, set by a bridge.
    float maxSpeed = 250;          // same unit as carCurrentSpeed
    float carCurrentSpeed = 0;
    bool isShifting = false;       // the gas is off while the gearbox shifts
    float engineCurrentRPM = 0;
    bool gasPedalPressing = false;
    float gasPedalValue = 0;       // 0..1; the larger of this and the pressed flag counts
    bool isReversing = false;

    // Tuning.
    float maxRPMLimit = 7000;      // rev limiter: the sound's RPM is held here, with a stutter
    int cylinders = 4;
    float idleRPM = 800;
    float volume = 1;              // 0..1
    float pitchMultiplier = 1;

    // Off fades out within EngineSynth::kFadeSeconds; on fades back in.
    void setEngineRunning(bool running) { running_ = running; }
    bool engineRunning() const { return running_; }

    float currentSoundRPM() const { return soundRpm_; }
    float currentVolume() const { return smoothedVolume_ * fade_; }
    float currentLoad() const { return load_; }
    bool limiting() const { return limiting_; }
    engine::AudioSource* audioSource() const { return source_.get(); }
    // The synth the generator plays; shared with the audio thread, which may outlive this component.
    const std::shared_ptr<EngineSynth>& synth() const { return synth_; }

protected:
    EngineSoundBase(EngineSynth::Voicing voicing, std::uint32_t seed);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void attachSource();
    float targetRpm() const;
    float targetLoad() const;
    float rpmLimit() const;
    void pushParams();

    std::shared_ptr<EngineSynth> synth_;
    engine::Ref<engine::AudioSource> source_;
    bool running_ = true;
    float rpm_ = 0;             // smoothed, before the limiter
    float soundRpm_ = 0;
    float load_ = 0;
    float smoothedVolume_ = 0;
    float fade_ = 0;
    bool limiting_ = false;
    std::uint32_t restarts_ = 0;
};

}  // namespace platform
