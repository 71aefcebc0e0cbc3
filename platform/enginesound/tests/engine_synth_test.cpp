/*
 * Drives the synth directly, with no scene or mixer, and judges it by its samples: pitch by a DFT,
 * clicks by the largest step between neighbouring samples, and silence, range and repeatability by
 * looking at the values. The helpers pull audio in small buffers, so new parameters take effect at
 * a buffer edge. State carries over between calls on one synth, which lets a test play past the
 * fade-in before it measures.
 */
#include "platform/enginesound/engine_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using platform::EngineSynth;

namespace {

// The last buffer may be shorter: 0.1 s at 16000 Hz is 1600 samples, rendered as six buffers of
// 256 and one of 64.
std::vector<float> render(EngineSynth& synth, double seconds, int sampleRate, int chunk = 256) {
    std::vector<float> out(static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t at = 0; at < out.size(); at += static_cast<std::size_t>(chunk)) {
        const auto n = std::min(out.size() - at, static_cast<std::size_t>(chunk));
        synth.render(out.data() + at, static_cast<int>(n), sampleRate);
    }
    return out;
}

EngineSynth::Params params(float rpm, float load, float volume = 1, int cylinders = 4) {
    EngineSynth::Params p;
    p.rpm = rpm;
    p.load = load;
    p.volume = volume;
    p.cylinders = cylinders;
    return p;
}

// The strongest whole-Hz frequency in lo..hi, by a direct DFT.
int dominantFrequency(const std::vector<float>& x, int sampleRate, int lo, int hi) {
    int best = lo;
    double bestPower = -1;
    for (int f = lo; f <= hi; ++f) {
        const double w = 2.0 * std::numbers::pi * f / sampleRate;
        double re = 0, im = 0;
        for (std::size_t n = 0; n < x.size(); ++n) {
            re += x[n] * std::cos(w * static_cast<double>(n));
            im += x[n] * std::sin(w * static_cast<double>(n));
        }
        // The comparison is strict, so on a tie the lower frequency stays.
        if (re * re + im * im > bestPower) bestPower = re * re + im * im, best = f;
    }
    return best;
}

// Gives 0 for fewer than two samples.
float maxStep(const std::vector<float>& x) {
    float m = 0;
    for (std::size_t i = 1; i < x.size(); ++i) m = std::max(m, std::abs(x[i] - x[i - 1]));
    return m;
}

TEST(EngineSynthTest, FundamentalIsTheFourStrokeFiringFrequency) {
    EXPECT_FLOAT_EQ(EngineSynth::firingFrequency(3000, 4), 100.0f);
    struct Case { float rpm; int cylinders; float load; int hz; EngineSynth::Voicing voicing; };
    // The expected pitches follow from the formula: 6000 RPM is 100 turns a second, times 6 / 2
    // gives 300 Hz, and 1200 RPM with 8 cylinders gives 20 x 4 = 80 Hz.
    const Case cases[] = {{3000, 4, 0.5f, 100, {}}, {6000, 6, 1.0f, 300, {}}, {1200, 8, 0.0f, 80, {5, false}}};
    for (const Case& c : cases) {
        EngineSynth synth(c.voicing, 7);
        synth.setParams(params(c.rpm, c.load, 1, c.cylinders));
        render(synth, 0.1, 16000);  // past the fade-in
        // The range searched also covers overtones, so the check fails if one of them is stronger
        // than the fundamental.
        EXPECT_EQ(dominantFrequency(render(synth, 0.5, 16000), 16000, 20, 1500), c.hz) << c.rpm << " rpm";
    }
}

TEST(EngineSynthTest, ParameterJumpsDoNotClick) {
    const int rate = 44100;
    // The reference has the same voicing and seed as the synth under test, hence the same
    // harmonics.
    EngineSynth steady({}, 3);
    steady.setParams(params(6000, 1));
    render(steady, 0.2, rate);
    const float steadyStep = maxStep(render(steady, 0.5, rate));

    EngineSynth synth({}, 3);
    synth.setParams(params(1000, 0, 0.2f));
    const std::vector<float> before = render(synth, 0.3, rate);
    synth.setParams(params(6000, 1, 1));  // rpm, load and volume all jump at once
    const std::vector<float> jump = render(synth, 0.3, rate);
    // Just after the jump the waveform still moves like just before it...
    const std::vector<float> lastBefore(before.end() - rate / 100, before.end());
    // Starting with the last old sample lets the step across the buffer edge count too. The 44
    // samples that follow are the first millisecond after the jump.
    std::vector<float> firstAfter{before.back()};
    firstAfter.insert(firstAfter.end(), jump.begin(), jump.begin() + rate / 1000);
    EXPECT_LE(maxStep(firstAfter), 1.5f * maxStep(lastBefore));
    // ...and the glide never moves faster than the new steady sound.
    EXPECT_LE(maxStep(jump), 1.2f * steadyStep);
}

TEST(EngineSynthTest, SwitchedOffFadesToExactSilence) {
    EngineSynth synth({}, 5);
    synth.setParams(params(2500, 0.6f));
    render(synth, 0.2, 22050);
    auto off = params(2500, 0.6f);
    off.running = false;
    synth.setParams(off);
    const std::vector<float> fade = render(synth, EngineSynth::kFadeSeconds, 22050);
    EXPECT_GT(*std::max_element(fade.begin(), fade.begin() + 200), 0.0f);  // a fade, not a cut
    const std::vector<float> after = render(synth, 0.2, 22050);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float v) { return v == 0.0f; }));

    off.running = true;  // and back on, without a click
    synth.setParams(off);
    const std::vector<float> back = render(synth, 0.2, 22050);
    EXPECT_GT(*std::max_element(back.begin(), back.end()), 0.05f);
    // The first sample back has a fade of only 1 / 1764, so it must be close to zero.
    EXPECT_LT(std::abs(back.front()), 0.01f);
}

TEST(EngineSynthTest, OutputStaysWithinUnitRange) {
    for (int rate : {8000, 44100}) {
        for (bool limiting : {false, true}) {
            EngineSynth synth({EngineSynth::kMaxHarmonics, true}, 11);
            // Load 3 and volume 5 both become 1. The firing frequency is 20000 / 60 x 12 / 2 =
            // 2000 Hz, and pitch 4 makes it 8000 Hz. At the 8000 Hz rate every harmonic is
            // therefore faded out and only noise is left, while at 44100 Hz the lowest two remain.
            auto p = params(20000, 3, 5, 12);  // out-of-range inputs are clamped
            p.pitch = 4;
            p.limiting = limiting;
            synth.setParams(p);
            for (float v : render(synth, 0.3, rate)) {
                ASSERT_TRUE(std::isfinite(v));
                ASSERT_LE(std::abs(v), 1.0f);
            }
        }
    }
}

TEST(EngineSynthTest, DeterministicForASeed) {
    auto run = [](std::uint32_t seed) {
        EngineSynth synth({}, seed);
        synth.setParams(params(4000, 0.7f));
        return render(synth, 0.1, 22050);
    };
    // The vectors are compared sample for sample with no tolerance.
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

}  // namespace
