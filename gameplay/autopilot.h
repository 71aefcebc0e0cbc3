#pragma once
// Drives the car along its course's authored path through the same on-screen input a player
// uses (pedals and steering buttons): pure-pursuit steering toward a point ahead on the path,
// throttle and brake toward each waypoint's target speed, slower before sharp turns, and a
// reverse-and-retry when the car is stuck. For tests and the headless demo.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "gameplay/course_builder.h"

class MobileInput;

class Autopilot : public engine::Component {
public:
    // Waypoints by level number (the scene fills one list per course).
    std::vector<std::vector<CourseWaypoint>> paths;
    engine::Ref<MobileInput> input;
    float lookAhead = 7.0f;        // m at low speed; grows with speed
    float maxSteerDegrees = 32.0f;  // heading error that is a full steer
    float cornerSlowdown = 0.35f;   // share of target speed lost per radian of turn ahead

    // The player setting "autopilot=1".
    static bool requested();

    int waypointIndex() const { return index_; }
    bool reversing() const { return reverseLeft_ > 0; }

protected:
    void onStart() override;
    void fixedUpdate() override;

private:
    const std::vector<CourseWaypoint>* path() const;
    void advanceAlongPath(engine::Vec3 position);
    engine::Vec3 pointAhead(engine::Vec3 position, float distance) const;
    float turnAhead(float distance) const;
    void drive(engine::SceneObject& car);

    int index_ = 0;         // the segment [index_, index_ + 1] the car is on
    float stuckFor_ = 0;
    float reverseLeft_ = 0;
};
