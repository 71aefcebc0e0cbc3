/*
 * Synthesises short sounds as sample buffers and wraps each finished buffer in a shared clip. The
 * factories size a zeroed buffer with framesFor(), add sine waves to it, shape the volume, and
 * move it into the clip.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace engine {

namespace {

// Short linear fades at both ends keep procedural tones from clicking.
void fadeEnds(std::vector<float>& s, int fadeFrames) {
    const int n = static_cast<int>(s.size());
    // Capping at half the buffer keeps the two ramps from overlapping. With fewer than two samples
    // the count becomes 0 and the loop, with its division, is skipped.
    fadeFrames = std::min(fadeFrames, n / 2);
    for (int i = 0; i < fadeFrames; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fadeFrames);
        s[static_cast<std::size_t>(i)] *= g;
        s[static_cast<std::size_t>(n - 1 - i)] *= g;
    }
}

// Adds to what the buffer already holds and stops at its end. Time counts from the start of the
// tone, not of the buffer, so each tone begins at phase 0.
void addTone(std::vector<float>& s, int from, int frames, float frequency, float amplitude, int rate) {
    for (int i = 0; i < frames && from + i < static_cast<int>(s.size()); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        s[static_cast<std::size_t>(from + i)] += amplitude * std::sin(2 * kPi * frequency * t);
    }
}

// Rounds to the nearest frame, and a negative duration gives 0 frames instead of a huge size_t.
// For example, 0.02 s at 44100 is 882 frames.
int framesFor(float seconds, int rate) { return std::max(0, static_cast<int>(std::lround(seconds * static_cast<float>(rate)))); }

}  // namespace

// The rate is raised to at least 1 so that length() never divides by zero.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(std::max(1, sampleRate)) {}

float AudioClip::length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

std::shared_ptr<AudioClip> AudioClip::tone(const std::string& name, float frequency, float seconds, float amplitude,
                                           int sampleRate) {
    std::vector<float> s(static_cast<std::size_t>(framesFor(seconds, sampleRate)), 0.0f);
    addTone(s, 0, static_cast<int>(s.size()), frequency, amplitude, sampleRate);
    // A two-hundredth of a second: 220 frames at 44100.
    fadeEnds(s, sampleRate / 200);
    return std::make_shared<AudioClip>(name, std::move(s), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::makeBeep(float frequency, float seconds) {
    return tone("beep", frequency, seconds, 0.4f);
}

std::shared_ptr<AudioClip> AudioClip::makeClick() {
    constexpr int rate = 44100;
    std::vector<float> s(static_cast<std::size_t>(framesFor(0.02f, rate)), 0.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // The decay does the work of a fade: after 20 ms the factor is exp(-6), about 0.0025, so
        // the cut at the end is barely audible.
        s[i] = 0.6f * std::exp(-t * 300.0f) * std::sin(2 * kPi * 2000.0f * t);
    }
    return std::make_shared<AudioClip>("click", std::move(s), rate);
}

std::shared_ptr<AudioClip> AudioClip::makeCoin() {
    constexpr int rate = 44100;
    // 3528 and 9702 frames. The second note starts exactly where the first stops, so they never
    // add up and the peak stays within 0.35.
    const int first = framesFor(0.08f, rate), second = framesFor(0.22f, rate);
    std::vector<float> s(static_cast<std::size_t>(first + second), 0.0f);
    addTone(s, 0, first, 988.0f, 0.35f, rate);    // B5
    addTone(s, first, second, 1319.0f, 0.35f, rate);  // E6
    for (int i = 0; i < second; ++i)  // the second note rings out
        s[static_cast<std::size_t>(first + i)] *= 1.0f - static_cast<float>(i) / static_cast<float>(second);
    fadeEnds(s, rate / 400);
    return std::make_shared<AudioClip>("coin", std::move(s), rate);
}

std::shared_ptr<AudioClip> AudioClip::makeSilence(float seconds, int sampleRate) {
    return std::make_shared<AudioClip>("silence", std::vector<float>(static_cast<std::size_t>(framesFor(seconds, sampleRate)), 0.0f),
                                       sampleRate);
}

}  // namespace engine
