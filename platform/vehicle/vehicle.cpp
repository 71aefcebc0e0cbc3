#include "platform/vehicle/vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/drive_force.h"
#include "platform/vehicle/gas_motor.h"
#include "platform/vehicle/vehicle_engine.h"
#include "platform/vehicle/vehicle_input.h"

namespace platform {

using engine::Vec3;
using engine::Quat;

namespace {

constexpr float kGravity = 9.81f;
constexpr float kRayMargin = 0.35f;     // m the ray starts above the top of the wheel's travel
constexpr float kReverseTopSpeed = 9;   // m/s
constexpr float kLoadCap = 2.5f;        // most load a tyre counts, in multiples of its static share

float handlingScale(const VehicleTuning& t) { return 0.88f + 0.024f * std::clamp(t.handling, 1.0f, 10.0f); }

float moveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

}  // namespace

float Vehicle::absoluteSpeed() const { return body_ ? body_->velocity().length() : 0.0f; }

int Vehicle::groundedWheelCount() const {
    return static_cast<int>(std::count_if(wheels_.begin(), wheels_.end(), [](const VehicleWheel& w) { return w.grounded; }));
}

void Vehicle::configure(const VehicleTuning& tuning) {
    tuning_ = tuning;
    const float share = tuning.mass / kWheelCount;
    const float omega = 2.0f * engine::kPi * tuning.suspensionFrequency;
    const float k = share * omega * omega;
    const float sag = share * kGravity / k;
    const float r = tuning.wheelRadius;
    // The wheel centre rests a little above the body's underside; the travel is capped so that
    // even fully compressed the tyre still reaches below the body (the body never scrapes).
    const float restY = -tuning.body.y * 0.5f + 0.05f;
    const float travel = std::clamp(tuning.suspensionTravel, 0.05f, std::max(0.05f, r - 0.05f + sag - 0.06f));
    const float halfBase = tuning.wheelBaseOrDefault() * 0.5f, halfTrack = tuning.trackOrDefault() * 0.5f;
    for (int i = 0; i < kWheelCount; ++i) {
        VehicleWheel& w = wheels_[static_cast<std::size_t>(i)];
        const engine::Ref<engine::SceneObject> visual = w.visual;
        w = VehicleWheel{};
        w.visual = visual;
        w.front = i < 2;
        w.left = i % 2 == 0;
        w.anchor = {w.left ? -halfTrack : halfTrack, restY - sag, w.front ? halfBase : -halfBase};
        w.radius = r;
        w.travel = travel;
        w.springRate = k;
        w.damperRate = 2.0f * tuning.suspensionDamping * std::sqrt(k * share);
        w.steers = w.front;
        w.driven = tuning.allWheelDrive || (tuning.frontWheelDrive ? w.front : !w.front);
    }
    if (motor_) {
        motor_->idleRpm = tuning.idleRpm;
        motor_->maxRpm = tuning.maxRpm;
        motor_->rpm = tuning.idleRpm;
        Gearbox& g = motor_->gearbox;
        // Gear ratios spaced geometrically, the top gear reaching maximum RPM at top speed.
        const int n = std::max(1, tuning.gears);
        g.ratios.assign(static_cast<std::size_t>(n), 1.0f);
        const float spread = 3.2f;
        for (int i = 0; i < n; ++i)
            g.ratios[static_cast<std::size_t>(i)] =
                n == 1 ? 1.0f : std::pow(spread, static_cast<float>(n - 1 - i) / static_cast<float>(n - 1));
        const float wheelAtTop = tuning.topSpeedMs() / r;                        // rad/s
        g.finalDrive = tuning.maxRpm * 0.95f * 2.0f * engine::kPi / 60.0f / wheelAtTop;
        g.reverseRatio = g.ratios.front();
        g.shiftDelay = tuning.shiftDelay;
        g.setGear(1);
    }
    if (body_) {
        body_->setMass(tuning.mass);
        body_->setCenterOfMass({0, tuning.centerOfMassHeight, 0});
    }
    configured_ = true;
}

void Vehicle::findParts() {
    body_ = getComponent<engine::Rigidbody>();
    input_ = getComponent<VehicleInput>();
    engine_ = object().getComponentInChildren<VehicleEngine>(true);
    motor_ = object().getComponentInChildren<GasMotor>(true);
    drive_ = object().getComponentInChildren<DriveForce>(true);
}

void Vehicle::onCreate() {
    findParts();
    if (!body_) engine::Log::error("Vehicle: " + object().path() + " has no Rigidbody; it will not drive");
    configure(tuning_);
    if (body_) {
        body_->setAngularDrag(0.1f);
        body_->setDrag(0.0f);
    }
}

void Vehicle::readInput(float dt) {
    float steerIn = 0;
    if (input_) {
        accel_ = input_->accelerator;
        brake_ = input_->brake;
        steerIn = input_->steering;
        handbrake_ = input_->handbrake;
        boost_ = input_->boost;
    } else {
        accel_ = brake_ = handbrake_ = 0;
        boost_ = false;
    }
    const float vTop = std::max(1.0f, tuning_.topSpeedMs());
    const float atSpeed = std::clamp(std::abs(speed_) / vTop, 0.0f, 1.0f);
    const float target = std::clamp(steerIn, -1.0f, 1.0f);
    float rate = tuning_.steerSpeed;
    const bool turningIn = std::abs(target) > std::abs(steer_) && target * steer_ >= 0;
    if (turningIn && tuning_.highSpeedSteerSpeed > 0)
        rate += (tuning_.highSpeedSteerSpeed - rate) * std::sqrt(atSpeed);
    steer_ = moveTowards(steer_, target, rate * dt);
    float lock = (tuning_.maxSteerAngle + (tuning_.highSpeedSteerAngle - tuning_.maxSteerAngle) * std::sqrt(atSpeed)) *
                 handlingScale(tuning_);
    if (tuning_.steerGripLimit > 0 && std::abs(speed_) > 1) {
        // The angle at which a turn's pull reaches the limit: tan(angle) = wheel base × a / v².
        const float pull = tuning_.grip * handlingScale(tuning_) * kGravity * tuning_.steerGripLimit;
        const float useful = std::atan(tuning_.wheelBaseOrDefault() * pull / (speed_ * speed_)) * engine::kRadToDeg;
        lock = std::min(lock, useful);
    }
    for (VehicleWheel& w : wheels_) w.steerAngle = w.steers ? steer_ * lock : 0.0f;
}

void Vehicle::castWheels() {
    const engine::Transform& t = transform();
    const Vec3 up = t.up();
    engine::QueryFilter filter;
    filter.layerMask = groundLayerMask;
    filter.triggers = engine::QueryTriggerInteraction::Ignore;
    filter.ignore = body_.get();
    for (VehicleWheel& w : wheels_) {
        const float length = kRayMargin + w.travel + w.radius;
        const Vec3 origin = t.transformPoint(w.anchor) + up * (kRayMargin + w.travel);
        auto hit = engine::Physics::raycast(origin, -up, length, filter);
        w.grounded = hit.has_value();
        if (!hit) {
            w.compression = 0;
            w.groundCollider = nullptr;
            continue;
        }
        // Raw compression may exceed the travel: that part is taken by the bump stop.
        w.compression = length - hit->distance;
        w.contactPoint = hit->point;
        w.contactNormal = hit->normal;
        w.groundCollider = hit->collider;
    }
}

void Vehicle::applySuspension(float dt) {
    const engine::Transform& t = transform();
    const Vec3 up = t.up();
    const float share = tuning_.mass / kWheelCount;
    float axleComp[2][2] = {{0, 0}, {0, 0}};
    for (VehicleWheel& w : wheels_) {
        w.load = 0;
        if (!w.grounded) continue;
        const float over = std::max(0.0f, w.compression - w.travel);
        const float x = std::min(w.compression, w.travel);
        const Vec3 at = t.transformPoint(w.anchor) + up * x;
        const float closing = -engine::dot(body_->pointVelocity(at), up);  // m/s of compressing
        // Stronger damping on rebound keeps a hard landing from bouncing the car back up.
        float f = w.springRate * x + w.damperRate * closing * (closing < 0 ? 1.6f : 1.0f);
        if (over > 0) {
            // Bump stop: stop this corner's approach at once and push back out, so a hard landing
            // or a ramp's face never drives the body into the ground.
            if (closing > 0) body_->addForceAtPosition(up * (closing * share * 0.8f), at, engine::ForceMode::Impulse);
            f += w.springRate * 3.0f * over;
        }
        f = std::clamp(f, 0.0f, share * kGravity * 12.0f);
        w.load = f;
        w.compression = x;
        body_->addForceAtPosition(up * f, at);
        axleComp[w.front ? 0 : 1][w.left ? 0 : 1] = x;
    }
    // Anti-roll bars: move load from the compressed to the extended side of each axle.
    for (int axle = 0; axle < 2; ++axle) {
        VehicleWheel& l = wheels_[static_cast<std::size_t>(axle * 2)];
        VehicleWheel& r = wheels_[static_cast<std::size_t>(axle * 2 + 1)];
        if (!l.grounded || !r.grounded) continue;
        const float f = (axleComp[axle][0] - axleComp[axle][1]) * l.springRate * tuning_.antiRoll;
        body_->addForceAtPosition(up * f, t.transformPoint(l.anchor));
        body_->addForceAtPosition(up * -f, t.transformPoint(r.anchor));
        l.load = std::max(0.0f, l.load + f);
        r.load = std::max(0.0f, r.load - f);
    }
    (void)dt;
}

void Vehicle::applyTyres(float dt) {
    const engine::Transform& t = transform();
    const Quat rot = t.rotation();
    const Vec3 up = t.up();
    const float share = tuning_.mass / kWheelCount;
    const float vTop = std::max(1.0f, tuning_.topSpeedMs());
    const bool running = !engine_ || engine_->running();

    // Drivetrain.
    int drivenCount = 0, drivenGrounded = 0;
    for (const VehicleWheel& w : wheels_)
        if (w.driven) {
            ++drivenCount;
            if (w.grounded) ++drivenGrounded;
        }
    const bool inReverse = motor_ && motor_->gear() < 0;
    bool wantReverse = false;
    if (brakeAsReverse) {
        if (!inReverse) wantReverse = brake_ > 0.1f && accel_ < 0.1f && speed_ < 1.0f;
        else wantReverse = !(accel_ > 0.1f && speed_ > -1.0f);
    }
    // In reverse the pedals swap: the brake drives backwards and the accelerator brakes.
    const float throttle = running ? (inReverse ? brake_ : accel_) : 0.0f;
    const float braking = inReverse ? accel_ : (wantReverse ? 0.0f : brake_);
    const float wheelSpin = speed_ / std::max(0.1f, tuning_.wheelRadius);
    if (motor_) motor_->step(wheelSpin, throttle, drivenGrounded > 0, wantReverse, dt);
    reversing_ = motor_ ? motor_->gear() < 0 : false;

    const float peak = tuning_.mass * (27.78f / tuning_.accelerationTime) * 1.35f;
    const float power = peak * vTop * 0.42f;
    const float v = std::abs(speed_);
    float drive = std::min(peak, power / std::max(v, 0.1f)) * throttle;
    if (motor_) {
        drive *= motor_->torqueShare(motor_->rpm);
        if (motor_->shifting()) drive *= 0.25f;
    }
    if (reversing_) drive = -drive * 0.6f * std::clamp((kReverseTopSpeed + speed_) / 2.0f, 0.0f, 1.0f);
    else drive *= std::clamp((vTop - speed_) / (0.06f * vTop), 0.0f, 1.0f);
    if (drive_) {
        drive_->force = drive;
        drive_->feedbackRpm = motor_ ? std::abs(wheelSpin * motor_->gearbox.totalRatio()) * 60.0f / (2.0f * engine::kPi) : 0.0f;
    }
    const float drivePerWheel = drivenGrounded > 0 ? drive / static_cast<float>(drivenGrounded) : 0.0f;

    float spinDemand = 0, spinExcess = 0;
    const float grip = tuning_.grip * handlingScale(tuning_);
    const Vec3 com = body_->worldCenterOfMass();
    for (VehicleWheel& w : wheels_) {
        w.sideSlip = w.forwardSlip = 0;
        if (!w.grounded) {
            // A free wheel spins down, or up with the throttle on driven wheels.
            const float target = w.driven ? throttle * 60.0f : 0.0f;
            w.spinSpeed = moveTowards(w.spinSpeed, target, 40.0f * dt);
            continue;
        }
        const Vec3 n = w.contactNormal;
        const Vec3 heading = rot * (Quat::angleAxis(w.steerAngle, Vec3::up()) * Vec3::forward());
        const Vec3 fwd = (heading - n * engine::dot(heading, n)).normalized();
        const Vec3 side = engine::cross(n, fwd);
        const Vec3 pv = body_->pointVelocity(w.contactPoint);
        const float vLong = engine::dot(pv, fwd), vLat = engine::dot(pv, side);
        const float load = std::min(w.load, share * kGravity * kLoadCap);
        const float limit = load * grip * (w.front ? 1.0f : tuning_.rearGripShare);
        const bool handbraked = !w.front && handbrake_ > 0.05f;

        // Sideways: cancel most of the slide each step, within the tyre's grip.
        float latLimit = limit * (handbraked ? 1.0f - handbrake_ * (1.0f - tuning_.handbrakeGrip) : 1.0f);
        float lat = -vLat * share / dt * 0.6f;
        // Longitudinal: drive, brake, the handbrake's lock, and a hold at rest with no pedal.
        float lon = w.driven ? drivePerWheel : 0.0f;
        const float stopForce = -vLong * share / dt * 0.6f;
        const float brakeF = braking * tuning_.brakeForce / kWheelCount;
        if (brakeF > 0) lon += std::clamp(stopForce, -brakeF, brakeF);
        if (handbraked) lon += std::clamp(stopForce, -limit * 0.7f * handbrake_, limit * 0.7f * handbrake_);
        if (throttle < 0.01f && braking < 0.01f) {
            // Engine braking and rolling resistance; a firm hold below walking pace.
            const float hold = std::abs(vLong) < 0.5f ? limit * 0.5f : share * 0.25f;
            lon += std::clamp(stopForce, -hold, hold);
        }
        if (w.driven && std::abs(drivePerWheel) > limit) {
            spinDemand += std::abs(drivePerWheel);
            spinExcess += std::abs(drivePerWheel) - limit;
        }
        // Friction circle: the tyre's total force is limited by its grip.
        const float cap = std::max(latLimit, 1e-3f);
        lat = std::clamp(lat, -cap, cap);
        if (handbraked) {
            // A locked rear lets go sideways and along alike: the slide a handbrake turn wants.
            const float total = std::sqrt(lat * lat + lon * lon);
            if (total > limit && total > 0) {
                lon *= limit / total;
                lat *= limit / total;
            }
        } else {
            // Cornering first: the drive only gets what grip the corner leaves, so flooring it
            // mid-corner spins the wheels rather than the car.
            const float room = std::sqrt(std::max(0.0f, limit * limit - lat * lat));
            lon = std::clamp(lon, -room, room);
        }
        w.sideSlip = vLat;
        w.spinSpeed = vLong / w.radius;
        if (handbraked) w.spinSpeed *= 1.0f - handbrake_;
        // Forces act at the contact point raised towards the centre of mass: arcade cars lean
        // less and do not trip over their own tyres.
        const Vec3 at = w.contactPoint + up * (engine::dot(com - w.contactPoint, up) * 0.7f);
        body_->addForceAtPosition(fwd * lon + side * lat, at);
    }
    burnout_ = spinDemand > 0 ? std::clamp(spinExcess / spinDemand * 2.0f, 0.0f, 1.0f) * throttle : 0.0f;
    if (drivenGrounded > 0 && v < 2.0f && throttle > 0.9f && braking > 0.9f) burnout_ = 1;  // brake-stand
    (void)drivenCount;

    // Boost: a straight shove along the car, on the ground or in the air.
    if (boost_ && running) {
        const float f = tuning_.boostForce > 0 ? tuning_.boostForce : tuning_.mass * kGravity * 0.35f;
        body_->addForce(t.forward() * f);
    }
}

void Vehicle::applyAirControl(float dt) {
    if (anyWheelGrounded() || !input_) return;
    const engine::Transform& t = transform();
    Vec3 w = body_->angularVelocity();
    const float rate = tuning_.airControl * dt;
    const Vec3 yawAxis = t.up(), pitchAxis = t.right();
    // Nose up is a negative turn about the car's right axis.
    const float maxRate = 4.5f;
    const float yawNow = engine::dot(w, yawAxis), pitchNow = engine::dot(w, pitchAxis);
    const float yawNext = std::clamp(yawNow + input_->airYaw * rate, -maxRate, maxRate);
    const float pitchNext = std::clamp(pitchNow - input_->airPitch * rate, -maxRate, maxRate);
    w += yawAxis * (yawNext - yawNow) + pitchAxis * (pitchNext - pitchNow);
    body_->setAngularVelocity(w);
}

void Vehicle::applyBodyAids() {
    const Vec3 vel = body_->velocity();
    const float v2 = vel.sqrLength();
    // Air drag, small: the drive's fade-out sets the top speed.
    if (v2 > 1) body_->addForce(vel * (-0.35f * std::sqrt(v2)));
    if (anyWheelGrounded()) body_->addForce(transform().up() * (-tuning_.downforce * v2));
}

void Vehicle::fixedUpdate() {
    if (!body_ || !configured_) return;
    if (body_->isKinematic()) return;
    const float dt = std::max(1e-4f, engine::Time::fixedDeltaTime());
    const Vec3 vel = body_->velocity();
    if (!std::isfinite(vel.x) || !std::isfinite(vel.y) || !std::isfinite(vel.z)) {
        engine::Log::error("Vehicle: " + object().path() + " has a non-finite velocity; stopped");
        body_->setVelocity({});
        body_->setAngularVelocity({});
        return;
    }
    speed_ = engine::dot(vel, transform().forward());
    sideSpeed_ = engine::dot(vel, transform().right());
    readInput(dt);
    castWheels();
    applySuspension(dt);
    applyTyres(dt);
    applyAirControl(dt);
    applyBodyAids();
}

void Vehicle::update() {
    const float dt = engine::Time::deltaTime();
    for (VehicleWheel& w : wheels_) {
        w.spinAngle = std::fmod(w.spinAngle + w.spinSpeed * dt * engine::kRadToDeg, 360.0f);
        if (!w.visual) continue;
        w.visual->transform().setLocalPosition(w.anchor + Vec3::up() * w.compression);
        w.visual->transform().setLocalRotation(Quat::angleAxis(w.steerAngle, Vec3::up()) *
                                               Quat::angleAxis(w.spinAngle, Vec3::right()));
    }
}

}  // namespace platform
