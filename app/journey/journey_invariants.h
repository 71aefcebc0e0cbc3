#pragma once
// What an ad must never do to a player, checked on every frame of a journey and over its
// timeline at the end. Each failure is one line; the same failure is reported once.
#include <set>
#include <string>
#include <vector>

class JourneyInvariants {
public:
    // At the end of every frame, after the ad timeline has sampled the screen.
    void frame();
    // Over the finished timeline.
    void finish();
    const std::vector<std::string>& violations() const { return violations_; }

private:
    void report(const std::string& key, const std::string& line);

    std::vector<std::string> violations_;
    std::set<std::string> reported_;
    int fullScreenLastFrame_ = 0;
    long checkTimeScaleAtFrame_ = -1;
};
