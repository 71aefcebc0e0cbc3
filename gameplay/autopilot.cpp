/*
 * Follows a list of waypoints by writing throttle, brake and steering into the on-screen input at
 * each fixed step. fixedUpdate goes on only with an input, a car and a route for the current
 * level; the helpers dereference path() without testing it, so that gate has to come first. drive
 * then moves index_ forward before anything else reads it, because the aim point, the corner
 * estimate and the target speed all start from that segment. stuckFor_ and reverseLeft_ carry the
 * reversing state from step to step.
 */
#include "gameplay/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/io/player_settings.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/driven_car.h"
#include "gameplay/level_manager.h"
#include "gameplay/mobile_input.h"

using engine::Vec3;

namespace {
constexpr float kStuckSpeed = 0.8f;     // m/s
constexpr float kStuckSeconds = 1.5f;
constexpr float kReverseSeconds = 1.6f;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// Progress of `p` along segment a-b, 0..1.
float along(Vec3 a, Vec3 b, Vec3 p) {
    // Two waypoints at the same spot would divide by zero here, so such a segment counts as
    // already finished and advanceAlongPath steps over it.
    const Vec3 ab = flat(b - a);
    const float len2 = ab.sqrLength();
    return len2 < 1e-6f ? 1.0f : std::clamp(engine::dot(flat(p - a), ab) / len2, 0.0f, 1.0f);
}
}  // namespace

bool Autopilot::requested() { return engine::PlayerSettings::getBool("autopilot", false); }

void Autopilot::onStart() {
    setTicks(engine::kTickFixedUpdate);
    if (input) input->ControlMode = MobileControlMode::Buttons;
    index_ = 0;
}

const std::vector<CourseWaypoint>* Autopilot::path() const {
    const int level = LevelManager::m_currentLevel;
    // A segment needs two waypoints, so a shorter list counts as no route. That is what makes
    // index_ + 1 valid while index_ is 0.
    if (level < 0 || level >= static_cast<int>(paths.size())) return nullptr;
    const auto& p = paths[static_cast<std::size_t>(level)];
    return p.size() >= 2 ? &p : nullptr;
}

void Autopilot::advanceAlongPath(Vec3 position) {
    const auto& p = *path();
    // Move on while the car is past the end of its segment, or nearer the following one; looking
    // only a few segments ahead, so a path that crosses itself is followed in order.
    const int last = static_cast<int>(p.size()) - 2;
    // Stopping below last keeps index_ + 2 in range: with 5 waypoints last is 3, so c is at most
    // waypoint 4.
    for (int tries = 0; tries < 4 && index_ < last; ++tries) {
        const Vec3 a = p[static_cast<std::size_t>(index_)].position;
        const Vec3 b = p[static_cast<std::size_t>(index_ + 1)].position;
        const Vec3 c = p[static_cast<std::size_t>(index_ + 2)].position;
        const bool past = along(a, b, position) >= 1.0f;
        const float here = engine::distance(flat(position), flat(lerp(a, b, along(a, b, position))));
        const float next = engine::distance(flat(position), flat(lerp(b, c, along(b, c, position))));
        if (!past && next >= here) break;
        ++index_;
    }
}

Vec3 Autopilot::pointAhead(Vec3 position, float distance) const {
    const auto& p = *path();
    std::size_t i = static_cast<std::size_t>(index_);
    // Starts from the car's projection on the segment, not from the car itself, so a car that is
    // off the line is still led back to it.
    Vec3 from = lerp(p[i].position, p[i + 1].position, along(p[i].position, p[i + 1].position, position));
    while (i + 1 < p.size()) {
        const Vec3 to = p[i + 1].position;
        const float left = engine::distance(from, to);
        // With 10 m to go and 4 m left on this segment, the walk carries 6 m over into the next
        // one. If the path runs out first, the last waypoint is the target.
        if (left >= distance) return from + (to - from) * (distance / std::max(left, 1e-4f));
        distance -= left;
        from = to;
        ++i;
    }
    return p.back().position;
}

float Autopilot::turnAhead(float distance) const {
    const auto& p = *path();
    float turned = 0, covered = 0;
    for (std::size_t i = static_cast<std::size_t>(index_); i + 2 < p.size() && covered < distance; ++i) {
        const Vec3 d0 = flat(p[i + 1].position - p[i].position).normalized();
        const Vec3 d1 = flat(p[i + 2].position - p[i + 1].position).normalized();
        // Angles add up without sign, so a left bend followed by a right one counts as both. The
        // clamp is needed because rounding can push the dot product just past 1, where acos gives
        // NaN.
        turned += std::acos(std::clamp(engine::dot(d0, d1), -1.0f, 1.0f));
        covered += engine::distance(p[i].position, p[i + 1].position);
    }
    return turned;
}

void Autopilot::fixedUpdate() {
    engine::SceneObject* car = DrivenCar::object();
    if (!input || !car || !path()) return;
    drive(*car);
}

void Autopilot::drive(engine::SceneObject& car) {
    const float dt = engine::Time::deltaTime();
    const Vec3 position = car.transform().position();
    engine::Rigidbody* body = car.getComponent<engine::Rigidbody>();
    const Vec3 velocity = body ? body->velocity() : Vec3{};
    const float forwardSpeed = engine::dot(velocity, car.transform().forward());
    advanceAlongPath(position);

    const auto& p = *path();
    const float speed = std::fabs(forwardSpeed);
    const Vec3 target = pointAhead(position, lookAhead + speed * 0.35f);
    const Vec3 local = car.transform().inverseTransformPoint(target);
    const float headingError = std::atan2(local.x, local.z);
    // Proportional up to the limit: with maxSteerDegrees at 32, a target 16 degrees to one side
    // gives half steer.
    const float steer = std::clamp(headingError / (maxSteerDegrees * engine::kDegToRad), -1.0f, 1.0f);

    const float wanted = p[static_cast<std::size_t>(index_ + 1)].speed;
    // With the default slowdown, a wanted speed of 20 and 1 radian of turn ahead gives 20 * 0.65 =
    // 13. The cut stops at 60 percent, and the floor of 6 keeps the car moving through any corner.
    const float targetSpeed = std::max(6.0f, wanted * (1.0f - std::min(0.6f, cornerSlowdown * turnAhead(speed * 1.5f + 10.0f))));

    if (reverseLeft_ > 0) {
        reverseLeft_ -= dt;
        input->SetAccel(0);
        input->SetBrake(1);
        // Steering is mirrored because a car rolling backwards swings its nose the opposite way.
        input->SetSteer(-steer);
        input->SetEbrake(0);
        return;
    }
    // Read before SetAccel below, so this is the pedal as earlier steps left it. A car standing
    // still with the pedal released does not count as stuck.
    const bool pressing = input->accel > 0.5f;
    stuckFor_ = pressing && speed < kStuckSpeed ? stuckFor_ + dt : 0.0f;
    if (stuckFor_ > kStuckSeconds) {
        stuckFor_ = 0;
        reverseLeft_ = kReverseSeconds;
    }
    const float error = targetSpeed - forwardSpeed;
    // Being 1 m/s too slow gives 0.7 throttle, and 1.75 or more gives full. Between 0 and 2 m/s
    // too fast the car coasts, which stops the pedals from alternating around the target; full
    // brake comes at 5 m/s over.
    input->SetAccel(error > 0 ? std::clamp(error * 0.4f + 0.3f, 0.0f, 1.0f) : 0.0f);
    input->SetBrake(error < -2.0f ? std::clamp(-error * 0.2f, 0.0f, 1.0f) : 0.0f);
    input->SetEbrake(0);
    input->SetSteer(steer);
}
