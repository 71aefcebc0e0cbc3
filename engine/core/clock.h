#pragma once
// Where the frame loop reads the time from: the wall clock in the player, a manual clock in tests
// and deterministic runs.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;  // seconds
};

class WallClock final : public Clock {
public:
    double now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class ManualClock final : public Clock {
public:
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }
    void set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

}  // namespace engine
