/*
 * Turns the route and the car's motion into a DriveWish at each fixed step, then delivers it as
 * analog pedal values or hands it to the key presser. fixedUpdate checks input, car and route once
 * and passes them down, so the helpers rely on a path of at least two waypoints. drive advances
 * index_ before the aim point, corner estimate and target speed are read from it. It also steps
 * the stuck, reverse and upside-down timers and stores the heading, so it must run just once per
 * step.
 */
#include "gameplay/controls/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/controls/mobile_input.h"
#include "gameplay/flow/level_manager.h"
#include "gameplay/hud/stunts_calculator.h"
#include "gameplay/vehicle/driven_car.h"
#include "gameplay/vehicle/vehicle_debug.h"

using engine::Vec3;

namespace {
constexpr float kStuckSpeed = 0.8f;     // m/s
constexpr float kStuckSeconds = 1.5f;
constexpr float kReverseSeconds = 1.6f;
constexpr float kTakeOffPitch = 0.15f;     // sine of the nose-up angle that means a ramp's lip
constexpr float kUpsideDownSeconds = 2.0f;  // on its side or roof this long: reset, as a player would

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// Progress of `p` along segment a-b, 0..1.
float along(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 ab = flat(b - a);
    const float len2 = ab.sqrLength();
    // A segment without length counts as finished, which avoids a division by zero and lets
    // advanceAlongPath step over doubled waypoints.
    return len2 < 1e-6f ? 1.0f : std::clamp(engine::dot(flat(p - a), ab) / len2, 0.0f, 1.0f);
}
}  // namespace

Autopilot::Hands Autopilot::requested() {
    // The text "keys" is tested before getBool reads the same setting as a yes or no.
    if (engine::PlayerSettings::get("autopilot") == "keys") return Hands::Keys;
    return engine::PlayerSettings::getBool("autopilot", false) ? Hands::Analog : Hands::Off;
}

void Autopilot::onStart() {
    setTicks(engine::kTickFixedUpdate);
    if (input) input->ControlMode = MobileControlMode::Buttons;
    index_ = 0;
    // Progress lines subtract this, so their times count from the start of the level.
    startedAt_ = engine::Time::time();
}

const std::vector<CourseWaypoint>* Autopilot::path() const {
    const int level = LevelManager::m_currentLevel;
    if (level < 0 || level >= static_cast<int>(paths.size())) return nullptr;
    const auto& p = paths[static_cast<std::size_t>(level)];
    return p.size() >= 2 ? &p : nullptr;
}

void Autopilot::advanceAlongPath(const std::vector<CourseWaypoint>& p, Vec3 position) {
    // Move on while the car is past the end of its segment, or nearer the following one; looking
    // only a few segments ahead, so a path that crosses itself is followed in order.
    const int last = static_cast<int>(p.size()) - 2;
    // With 4 waypoints last is 2, so index_ ends at 2 at most and c never reads beyond waypoint 3.
    for (int tries = 0; tries < 4 && index_ < last; ++tries) {
        const Vec3 a = p[static_cast<std::size_t>(index_)].position;
        const Vec3 b = p[static_cast<std::size_t>(index_ + 1)].position;
        const Vec3 c = p[static_cast<std::size_t>(index_ + 2)].position;
        const bool past = along(a, b, position) >= 1.0f;
        const float here = engine::distance(flat(position), flat(lerp(a, b, along(a, b, position))));
        const float next = engine::distance(flat(position), flat(lerp(b, c, along(b, c, position))));
        // A tie keeps the current segment. index_ is not moved back here, so a car knocked
        // backwards goes on aiming from the segment it had reached.
        if (!past && next >= here) break;
        ++index_;
    }
}

Vec3 Autopilot::pointAhead(const std::vector<CourseWaypoint>& p, Vec3 position, float distance) const {
    std::size_t i = static_cast<std::size_t>(index_);
    // Measures from the car's projection on the segment, so the aim point lies on the path even
    // when the car is beside it.
    Vec3 from = lerp(p[i].position, p[i + 1].position, along(p[i].position, p[i + 1].position, position));
    while (i + 1 < p.size()) {
        const Vec3 to = p[i + 1].position;
        const float left = engine::distance(from, to);
        // For 17 m ahead with 5 m left on this segment, 12 m carry over into the next. Running out
        // of path yields the last waypoint.
        if (left >= distance) return from + (to - from) * (distance / std::max(left, 1e-4f));
        distance -= left;
        from = to;
        ++i;
    }
    return p.back().position;
}

float Autopilot::turnAhead(const std::vector<CourseWaypoint>& p, float distance) const {
    float turned = 0, covered = 0;
    for (std::size_t i = static_cast<std::size_t>(index_); i + 2 < p.size() && covered < distance; ++i) {
        const Vec3 d0 = flat(p[i + 1].position - p[i].position).normalized();
        const Vec3 d1 = flat(p[i + 2].position - p[i + 1].position).normalized();
        // Sums the size of each bend whatever its direction, so an S-bend counts twice. The clamp
        // guards acos against a dot product that rounding has pushed past 1, which would give NaN.
        turned += std::acos(std::clamp(engine::dot(d0, d1), -1.0f, 1.0f));
        covered += engine::distance(p[i].position, p[i + 1].position);
    }
    return turned;
}

void Autopilot::fixedUpdate() {
    engine::SceneObject* car = DrivenCar::object();
    const std::vector<CourseWaypoint>* route = path();
    MobileInput* in = input.get();
    if (!in || !car || !route) return;
    reportProgress();
    apply(drive(*car, *route), *in);
}

void Autopilot::apply(const DriveWish& w, MobileInput& in) {
    if (hands == Hands::Keys) {
        const double now = engine::Time::time();
        // The wish goes over whole, reset included, so this branch neither flips the car itself
        // nor touches the on-screen input.
        keys_.wish(now, w);
        keys_.press(now, engine::Input::getAxis("Horizontal"));
        return;
    }
    if (w.reset) DrivenCar::flip();
    in.SetAccel(w.throttle);
    in.SetBrake(w.brake);
    in.SetEbrake(0);
    in.SetSteer(w.steer);
}

void Autopilot::reportProgress() {
    char line[96];
    const double t = engine::Time::time() - startedAt_;
    if (const VehicleDebug* reset = DrivenCar::reset()) {
        // The first respawn point seen is only stored. After that, a jump of more than 0.5 m since
        // the previous step counts as a checkpoint.
        if (haveRespawn_ && engine::distance(reset->spawnPos, lastRespawn_) > 0.5f) {
            std::snprintf(line, sizeof line, "Autopilot: checkpoint %d passed at %.1f s", ++checkpoints_, t);
            engine::Log::info(line);
        }
        lastRespawn_ = reset->spawnPos;
        haveRespawn_ = true;
    }
    LevelManager* manager = LevelManager::m_Instance.get();
    if (!manager) return;
    if (manager->CoinsCounter != lastPickUps_) {
        lastPickUps_ = manager->CoinsCounter;
        std::snprintf(line, sizeof line, "Autopilot: pick-up %d at %.1f s", lastPickUps_, t);
        engine::Log::info(line);
    }
    if (const StuntsCalculator* s = manager->m_stuntHandler.get(); s && LevelManager::m_currentLevel == LevelManager::kFreeDriveLevel) {
        const float now[3] = {s->TotalJump, s->TotalDrift, s->TotalFlips};
        // Comparing floats exactly works here because lastStunts_ holds plain copies of the same
        // totals.
        if (!std::equal(now, now + 3, lastStunts_)) {
            std::copy(now, now + 3, lastStunts_);
            std::snprintf(line, sizeof line, "Autopilot: stunts %d m jumped, %d m drifted, %d flips at %.1f s",
                          static_cast<int>(now[0]), static_cast<int>(now[1]), static_cast<int>(now[2]), t);
            engine::Log::info(line);
        }
    }
    // An optionNumber of 2 is taken as still running, 1 as finished and anything else as failed.
    // ended_ limits this to one line per run.
    if (!ended_ && manager->optionNumber != 2) {
        ended_ = true;
        std::snprintf(line, sizeof line, "Autopilot: level %d %s at %.1f s", LevelManager::m_currentLevel + 1,
                      manager->optionNumber == 1 ? "finished" : "failed", t);
        engine::Log::info(line);
    }
}

DriveWish Autopilot::drive(engine::SceneObject& car, const std::vector<CourseWaypoint>& p) {
    const float dt = engine::Time::deltaTime();
    const Vec3 position = car.transform().position();
    engine::Rigidbody* body = car.getComponent<engine::Rigidbody>();
    const Vec3 velocity = body ? body->velocity() : Vec3{};
    const float forwardSpeed = engine::dot(velocity, car.transform().forward());
    advanceAlongPath(p, position);

    const float speed = std::fabs(forwardSpeed);
    // At 20 m/s the defaults aim 7 + 20 * 0.5 = 17 m ahead; a farther point at speed makes for
    // calmer steering.
    const Vec3 target = pointAhead(p, position, lookAhead + speed * lookAheadPerSpeed);
    const Vec3 local = car.transform().inverseTransformPoint(target);
    const float headingError = std::atan2(local.x, local.z);
    const Vec3 forward = car.transform().forward();
    const float heading = std::atan2(forward.x, forward.z);
    float yawRate = 0;
    // The remainder wraps the difference into half a turn either way: from 3.1 to -3.1 rad is a
    // turn of about 0.08, not -6.2. The first step has no earlier heading, so its yaw rate stays
    // 0.
    if (haveHeading_ && dt > 0) yawRate = std::remainder(heading - lastHeading_, 2.0f * engine::kPi) / dt;
    lastHeading_ = heading;
    haveHeading_ = true;
    // A car already turning toward the target steers less: 0.2 rad of error at 0.5 rad/s leaves
    // 0.2 - 0.15 = 0.05 rad to correct.
    const float steer =
        std::clamp((headingError - yawDamping * yawRate) / (maxSteerDegrees * engine::kDegToRad), -1.0f, 1.0f);

    const float wanted = p[static_cast<std::size_t>(index_ + 1)].speed;
    // A wanted speed of 30 with 1 radian of turn ahead becomes 19.5. With 2 radians the cut would
    // be 0.7 but is held at 0.6, giving 12; the result does not drop below 6.
    const float targetSpeed = std::max(6.0f, wanted * (1.0f - std::min(0.6f, cornerSlowdown * turnAhead(p, speed * 1.5f + 10.0f))));

    // Counts while the car is tipped more than 90 degrees; a single step less tipped than that
    // restarts the count.
    upsideDownFor_ = car.transform().up().y < 0 ? upsideDownFor_ + dt : 0.0f;
    if (upsideDownFor_ > kUpsideDownSeconds) {
        upsideDownFor_ = 0;
        // Drops any pending reverse, so the car does not back away as soon as it is upright again.
        reverseLeft_ = 0;
        DriveWish w;
        w.reset = true;
        return w;
    }
    // Comes after the upside-down check, so a car that rolls over while reversing can still be
    // reset. Steering is mirrored because the nose swings the other way in reverse.
    if (reverseLeft_ > 0) {
        reverseLeft_ -= dt;
        return {-steer, 0, 1};
    }
    // Keys off on a take-off ramp and in the air: there the keys that drive and steer also pitch
    // and turn the car, and a correction that comes a reaction time late lands it on its roof.
    const bool takingOff = DrivenCar::groundedWheels() == 0 || (forward.y > kTakeOffPitch && speed > 10);
    // Analog hands keep driving in the air. Leaving here also skips the stuck test, so stuckFor_
    // keeps its value through a jump.
    if (hands == Hands::Keys && takingOff) return {};
    const float error = targetSpeed - forwardSpeed;
    DriveWish w;
    w.steer = steer;
    // 1 m/s below the target gives 0.7 throttle and 1.75 or more gives full. Up to 2 m/s above it
    // the car coasts; the brake then starts near 0.4 and is full at 5.
    w.throttle = error > 0 ? std::clamp(error * 0.4f + 0.3f, 0.0f, 1.0f) : 0.0f;
    w.brake = error < -2.0f ? std::clamp(-error * 0.2f, 0.0f, 1.0f) : 0.0f;
    // The target is at least 6 m/s, so a car slower than kStuckSpeed gets full throttle here and
    // the timer runs for as long as it fails to move.
    stuckFor_ = w.throttle > 0.5f && speed < kStuckSpeed ? stuckFor_ + dt : 0.0f;
    if (stuckFor_ > kStuckSeconds) {
        stuckFor_ = 0;
        // Reversing starts on the next step; this one still returns the forward wish.
        reverseLeft_ = kReverseSeconds;
    }
    return w;
}
