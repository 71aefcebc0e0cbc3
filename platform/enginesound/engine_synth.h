#pragma once
// Procedural engine sound: harmonics of the four-stroke firing frequency, an exhaust-like noise
// layer that follows the load, load-dependent brightness and a gentle soft clip. Pure and
// deterministic for a given seed and parameter sequence; no engine dependency.
//
// Threads: setParams() may be called from any thread (the main thread) and render() from one
// other thread (the audio thread). The parameters pass through a small mutex-protected mailbox;
// render() only try-locks it once per buffer, so the audio thread never waits (a buffer that
// loses the race keeps the previous targets). Everything else is owned by the rendering thread.
// Every parameter is smoothed per sample with one-pole filters so jumps never click.
#include <array>
#include <cstdint>
#include <mutex>

namespace platform {

class EngineSynth {
public:
    static constexpr int kMaxHarmonics = 16;

    // Fixed character of a synth.
    struct Voicing {
        int harmonics = 12;      // 1..kMaxHarmonics
        bool noiseLayer = true;  // exhaust noise
    };

    // Targets, pushed from the main thread.
    struct Params {
        float rpm = 800;             // engine RPM
        int cylinders = 4;           // 1..16
        float load = 0;              // 0..1: throttle; louder noise, brighter, harder clip
        float volume = 1;            // 0..1
        float pitch = 1;             // multiplies the firing frequency
        bool running = true;         // false fades to exact silence over kFadeSeconds
        bool limiting = false;       // rev limiter active: light ignition-cut stutter
        std::uint32_t restart = 0;   // a new value starts from silence at the targets
    };

    static constexpr float kFadeSeconds = 0.08f;

    EngineSynth(Voicing voicing, std::uint32_t seed);

    void setParams(const Params& params);
    Params params() const;
    const Voicing& voicing() const { return voicing_; }

    // Fills `out` with `frames` mono samples in -1..1 (overwrites).
    void render(float* out, int frames, int sampleRate);

    // The firing frequency in Hz of a four-stroke engine: RPM / 60 x cylinders / 2.
    static float firingFrequency(float rpm, int cylinders);

private:
    struct Smoothed {
        float rpm = 0, load = 0, volume = 0, pitch = 1, fade = 0, cut = 0;
    };
    void latchParams();
    float nextNoise();

    Voicing voicing_;
    std::uint32_t rng_;
    std::array<float, kMaxHarmonics> detune_{};     // frequency ratio offset per harmonic
    std::array<float, kMaxHarmonics> darkAmp_{};    // amplitudes at no load
    std::array<float, kMaxHarmonics> brightAmp_{};  // amplitudes at full load
    float darkSum_ = 1, brightSum_ = 1;

    mutable std::mutex mailboxMutex_;
    Params mailbox_;  // guarded by mailboxMutex_

    // Rendering-thread state.
    Params target_;
    bool primed_ = false;
    std::uint32_t lastRestart_ = 0;
    Smoothed s_;
    std::array<double, kMaxHarmonics> phase_{};  // cycles, 0..1
    double stutterPhase_ = 0;
    float noiseState_ = 0;
};

}  // namespace platform
