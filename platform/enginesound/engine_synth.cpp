/*
 * Builds an engine tone sample by sample as a sum of sine harmonics over the firing frequency,
 * adds optional low-passed noise and bends the result through tanh. The constructor draws each
 * harmonic's detune and amplitude from the seed. After that, setParams leaves targets in a
 * mailbox, and render latches them once per buffer and glides its own smoothed state toward them.
 * The constructor and the noise layer share one random generator, so the order of draws is part of
 * the sound a seed gives.
 */
#include "platform/enginesound/engine_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Smoothing time constants (seconds): short enough to follow the engine, long enough not to click.
constexpr float kRpmSeconds = 0.015f;
constexpr float kLoadSeconds = 0.03f;
constexpr float kVolumeSeconds = 0.02f;
constexpr float kCutSeconds = 0.004f;

// Rev limiter: the ignition is cut briefly at this rate, dipping level, pitch and load.
constexpr double kStutterHz = 14.0;
constexpr double kStutterDuty = 0.3;
constexpr float kStutterLevelDip = 0.35f;
constexpr float kStutterPitchDip = 0.02f;

constexpr float kDetune = 0.004f;       // harmonics drift this much off exact multiples
constexpr float kAmpJitter = 0.25f;     // per-harmonic amplitude variation (engine character)
constexpr float kDarkRolloff = 1.9f;    // amplitude ~ 1 / k^rolloff
constexpr float kBrightRolloff = 0.9f;
constexpr float kIdleQuieter = 0.35f;   // an engine off the gas is this much quieter

// Share of the remaining gap to close on each sample, so that the gap shrinks to 1/e after
// `seconds` at whatever rate. For 0.015 s at 44100 Hz this is 1 - exp(-1/661.5), about 0.0015. The
// rate must be positive; render() returns before calling this otherwise.
float onePole(float seconds, int sampleRate) {
    return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(sampleRate)));
}

}  // namespace

// A zero seed is replaced because the xorshift in nextNoise() would stay at zero forever.
EngineSynth::EngineSynth(Voicing voicing, std::uint32_t seed)
    : voicing_(voicing), rng_(seed != 0 ? seed : 0x9e3779b9u) {
    voicing_.harmonics = std::clamp(voicing_.harmonics, 1, kMaxHarmonics);
    darkSum_ = brightSum_ = 0;
    for (int k = 0; k < voicing_.harmonics; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const float order = static_cast<float>(k + 1);
        // The fundamental stays exact and unjittered so it always dominates.
        const float jitter = k == 0 ? 0.0f : kAmpJitter * nextNoise();
        detune_[i] = k == 0 ? 0.0f : kDetune * nextNoise();
        // Without jitter the second harmonic gets 1 / 2^1.9 = 0.27 here and 1 / 2^0.9 = 0.54 in
        // the bright set, so rising load lifts the overtones.
        darkAmp_[i] = (1.0f + jitter) / std::pow(order, kDarkRolloff);
        brightAmp_[i] = (1.0f + jitter) / std::pow(order, kBrightRolloff);
        darkSum_ += darkAmp_[i];
        brightSum_ += brightAmp_[i];
    }
}

float EngineSynth::firingFrequency(float rpm, int cylinders) {
    return rpm / 60.0f * static_cast<float>(cylinders) / 2.0f;
}

void EngineSynth::setParams(const Params& params) {
    std::lock_guard<std::mutex> lock(mailboxMutex_);
    mailbox_ = params;
}

EngineSynth::Params EngineSynth::params() const {
    std::lock_guard<std::mutex> lock(mailboxMutex_);
    return mailbox_;
}

void EngineSynth::latchParams() {
    std::unique_lock<std::mutex> lock(mailboxMutex_, std::try_to_lock);
    if (lock.owns_lock()) target_ = mailbox_;
    else if (primed_) return;
    else {
        lock.lock();  // the very first buffer needs real targets
        target_ = mailbox_;
    }
    lock.unlock();
    // Only the rendering copy is clamped; params() still returns the values exactly as they were
    // set.
    target_.cylinders = std::clamp(target_.cylinders, 1, 16);
    target_.rpm = std::max(0.0f, target_.rpm);
    target_.load = std::clamp(target_.load, 0.0f, 1.0f);
    target_.volume = std::clamp(target_.volume, 0.0f, 1.0f);
    target_.pitch = std::clamp(target_.pitch, 0.0f, 8.0f);
    // Any difference in `restart` counts, not just an increase. The initialiser below follows the
    // field order of Smoothed, ending with fade and cut at 0.
    if (!primed_ || target_.restart != lastRestart_) {
        // Start from silence with the tone already at its targets.
        s_ = {target_.rpm, target_.load, target_.volume, target_.pitch, 0.0f, 0.0f};
        lastRestart_ = target_.restart;
        primed_ = true;
    }
}

// A xorshift step whose top 24 bits, which a float holds exactly, are scaled to -1 up to just
// below 1.
float EngineSynth::nextNoise() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

void EngineSynth::render(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0) return;
    latchParams();
    if (sampleRate <= 0) {
        std::fill(out, out + frames, 0.0f);
        return;
    }
    const float sr = static_cast<float>(sampleRate);
    const float kRpm = onePole(kRpmSeconds, sampleRate);
    const float kLoad = onePole(kLoadSeconds, sampleRate);
    const float kVolume = onePole(kVolumeSeconds, sampleRate);
    const float kCut = onePole(kCutSeconds, sampleRate);
    const float fadeStep = 1.0f / (kFadeSeconds * sr);
    const float fadeTarget = target_.running ? 1.0f : 0.0f;
    const int harmonics = voicing_.harmonics;

    for (int n = 0; n < frames; ++n) {
        // A straight ramp, 3528 samples long at 44100 Hz. The min and max make it land exactly on
        // 0 or 1, which the silence check below relies on.
        s_.fade = s_.fade < fadeTarget ? std::min(fadeTarget, s_.fade + fadeStep)
                                       : std::max(fadeTarget, s_.fade - fadeStep);
        if (s_.fade <= 0.0f) {
            out[n] = 0.0f;  // exact silence once faded out; a fade-in starts at the targets
            s_.rpm = target_.rpm;
            s_.pitch = target_.pitch;
            s_.load = target_.load;
            s_.volume = target_.volume;
            continue;
        }
        s_.rpm += (target_.rpm - s_.rpm) * kRpm;
        s_.pitch += (target_.pitch - s_.pitch) * kRpm;
        s_.load += (target_.load - s_.load) * kLoad;
        s_.volume += (target_.volume - s_.volume) * kVolume;

        float cutTarget = 0.0f;
        if (target_.limiting) {
            // One cycle lasts about 71 ms, and the cut holds for the first 30 percent of it, about
            // 21 ms.
            stutterPhase_ += kStutterHz / static_cast<double>(sampleRate);
            if (stutterPhase_ >= 1.0) stutterPhase_ -= 1.0;
            cutTarget = stutterPhase_ < kStutterDuty ? 1.0f : 0.0f;
        } else {
            // Resetting the phase makes the next limiter hit begin with a cut at once.
            stutterPhase_ = 0.0;
        }
        s_.cut += (cutTarget - s_.cut) * kCut;

        const float load = s_.load * (1.0f - s_.cut);
        const float f0 = firingFrequency(s_.rpm, target_.cylinders) * s_.pitch * (1.0f - kStutterPitchDip * s_.cut);

        float sum = 0.0f;
        for (int k = 0; k < harmonics; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const float ratio = f0 * static_cast<float>(k + 1) * (1.0f + detune_[i]) / sr;
            phase_[i] += static_cast<double>(ratio);
            // Keeping only the fraction of a cycle stops the phase from growing and losing
            // precision.
            phase_[i] -= std::floor(phase_[i]);
            // Harmonics fade out smoothly before the Nyquist limit instead of aliasing.
            const float antiAlias = std::clamp((0.45f - ratio) * 20.0f, 0.0f, 1.0f);
            // The gain is full up to a ratio of 0.40 and zero from 0.45, so 0.425 gives one half.
            // The phase has already advanced, so a harmonic that comes back is still in step.
            if (antiAlias <= 0.0f) continue;
            const float amp = darkAmp_[i] + (brightAmp_[i] - darkAmp_[i]) * load;
            sum += amp * antiAlias * static_cast<float>(std::sin(kTwoPi * phase_[i]));
        }
        // Dividing by the amplitudes blended the same way keeps the harmonic part within -1..1, so
        // load changes its colour and not its peak.
        float x = sum / (darkSum_ + (brightSum_ - darkSum_) * load);

        if (voicing_.noiseLayer) {
            // Low-passed noise, normalised to a steady level, puffing with each firing.
            const float w = std::min(0.9f, static_cast<float>(kTwoPi) * (300.0f + 4.0f * f0) / sr);
            // At f0 = 100 Hz and 44100 Hz the cutoff is 700 Hz, w is 0.100 and a is 0.091.
            const float a = w / (1.0f + w);
            noiseState_ += (nextNoise() - noiseState_) * a;
            // The filter leaves a / (2 - a) of the noise power, and the square root undoes that
            // loss; for a = 0.091 it is about 4.6.
            const float level = (0.05f + 0.35f * load) * std::sqrt((2.0f - a) / a) * 0.5f;
            const float puff = 0.6f + 0.2f * (1.0f + static_cast<float>(std::cos(kTwoPi * phase_[0])));
            x += noiseState_ * level * puff;
        }

        const float drive = 0.75f * (1.0f + 1.2f * load);
        const float loudness = 1.0f - kIdleQuieter * (1.0f - load);
        const float gain = loudness * s_.volume * s_.fade * (1.0f - kStutterLevelDip * s_.cut);
        out[n] = std::clamp(std::tanh(drive * x) * gain, -1.0f, 1.0f);
    }
}

}  // namespace platform
