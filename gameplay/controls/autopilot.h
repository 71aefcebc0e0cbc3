#pragma once
// Drives the car along its course's authored path: pure-pursuit steering toward a point ahead on
// the path, throttle and brake toward each waypoint's target speed, slower before sharp turns, and
// a reverse-and-retry when the car is stuck. What it wants goes to the car through one of two
// controllers, as a player's would: the on-screen input's analog pedals and steering
// ("autopilot=1"), or the keyboard's arrow keys pressed and released with a person's reaction
// delay ("autopilot=keys"). For tests and the headless demo.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "gameplay/controls/autopilot_keys.h"
#include "gameplay/course/course_builder.h"

class MobileInput;

class Autopilot : public engine::Component {
public:
    // Waypoints by level number (the scene fills one list per course).
    std::vector<std::vector<CourseWaypoint>> paths;
    engine::Ref<MobileInput> input;
    float lookAhead = 7.0f;        // m at low speed; grows with speed
    float maxSteerDegrees = 32.0f;  // heading error that is a full steer
    float cornerSlowdown = 0.35f;   // share of target speed lost per radian of turn ahead
    float lookAheadPerSpeed = 0.5f; // s: how much further ahead the aim point moves with speed
    float yawDamping = 0.3f;        // s of yaw rate taken off the heading error, against weaving

    enum class Hands { Off, Analog, Keys };
    Hands hands = Hands::Analog;

    // The player setting "autopilot": "keys" drives by the keyboard, any true value by analog input.
    static Hands requested();

    int waypointIndex() const { return index_; }
    bool reversing() const { return reverseLeft_ > 0; }

protected:
    void onStart() override;
    void fixedUpdate() override;
    void onDisable() override { keys_.releaseAll(); }

private:
    const std::vector<CourseWaypoint>* path() const;
    void advanceAlongPath(const std::vector<CourseWaypoint>& p, engine::Vec3 position);
    engine::Vec3 pointAhead(const std::vector<CourseWaypoint>& p, engine::Vec3 position, float distance) const;
    float turnAhead(const std::vector<CourseWaypoint>& p, float distance) const;
    DriveWish drive(engine::SceneObject& car, const std::vector<CourseWaypoint>& p);
    void apply(const DriveWish& w, MobileInput& in);
    // Progress lines for headless runs: checkpoints, pick-ups, stunt totals, the level's end.
    void reportProgress();

    int index_ = 0;         // the segment [index_, index_ + 1] the car is on
    float lastHeading_ = 0;  // rad, the car's heading at the previous step
    bool haveHeading_ = false;
    engine::Vec3 lastRespawn_;
    bool haveRespawn_ = false;
    int lastPickUps_ = 0;
    float lastStunts_[3] = {0, 0, 0};  // jump m, drift m, flips last reported
    int checkpoints_ = 0;
    bool ended_ = false;
    double startedAt_ = 0;  // scaled s at the start of the level
    float stuckFor_ = 0;
    float reverseLeft_ = 0;
    float upsideDownFor_ = 0;
    AutopilotKeys keys_;
};
