#pragma once
// The fleet's draws: every session's seed comes from the run's seed and the session's number, and
// every draw of a session from its seed, with a generator whose output is the same on every
// machine and library (so a run split across machines draws what one machine would).
#include <cstdint>

class FleetRandom {
public:
    explicit FleetRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
    double uniform(double lo, double hi) { return hi <= lo ? lo : lo + (hi - lo) * uniform(); }
    int whole(int lo, int hi) {  // [lo, hi], both ends included
        return hi <= lo ? lo : lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool chance(double p) { return uniform() < p; }

    // A session's seed: below 2^53 so that it reads back exactly from the summary's JSON numbers.
    static std::uint64_t sessionSeed(std::uint64_t runSeed, long session) {
        FleetRandom r(runSeed * 0xD1B54A32D192ED03ull + static_cast<std::uint64_t>(session));
        return r.next() >> 11;
    }
    // Independent streams of one session's draws.
    static constexpr std::uint64_t kFillStream = 0x66696C6Cull, kPlayerStream = 0x706C6179ull, kReturnStream = 0x72657475ull;

private:
    std::uint64_t state_;
};
