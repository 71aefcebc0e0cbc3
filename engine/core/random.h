#pragma once
// The random source of every draw the game makes. Seeded from --seed or the clock; a test can
// install its own source to fix the draws.
#include <cstdint>
#include <memory>
#include <random>

#include "engine/core/process_state.h"

namespace engine {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    virtual int range(int minInclusive, int maxExclusive) = 0;
    // Uniform float in [minInclusive, maxInclusive].
    virtual float range(float minInclusive, float maxInclusive) = 0;
};

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : gen_(seed) {}
    int range(int lo, int hi) override {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
    }
    float range(float lo, float hi) override {
        if (hi <= lo) return lo;
        return std::uniform_real_distribution<float>(lo, hi)(gen_);
    }

private:
    std::mt19937_64 gen_;
};

class Random {
public:
    static int range(int minInclusive, int maxExclusive) { return source().range(minInclusive, maxExclusive); }
    static float range(float minInclusive, float maxInclusive) { return source().range(minInclusive, maxInclusive); }
    static float value() { return range(0.0f, 1.0f); }
    static void seed(std::uint64_t seed) { source_ = std::make_unique<SeededRandom>(seed); }
    static void setSource(std::unique_ptr<RandomSource> source) { source_ = std::move(source); }
    static RandomSource& source() {
        if (!source_) source_ = std::make_unique<SeededRandom>(std::random_device{}());
        return *source_;
    }

private:
    static inline std::unique_ptr<RandomSource> source_;
    // Unseeded again: the next boot seeds it or the first draw picks a random seed.
    static inline const OnProcessReset resetSource_{[] { source_.reset(); }};
};

}  // namespace engine
