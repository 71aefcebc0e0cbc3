#pragma once
// A simulated body. Its shape is the compound of the enabled non-trigger colliders on its object
// and its children (their placement relative to the body is taken when the body is built or
// rebuilt). Dynamic bodies write their pose to the transform after every physics step; kinematic
// bodies follow their transform or movePosition / moveRotation and push dynamic ones.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsWorld;
namespace detail { struct BodyState; }

enum class ForceMode {
    Force,           // N, applied over the next step
    Acceleration,    // m/s², over the next step, mass ignored
    Impulse,         // N s, at once
    VelocityChange,  // m/s, at once, mass ignored
};

// Freeze flags (constraints), combinable.
enum RigidbodyConstraints : unsigned {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

struct Pose {
    Vec3 position;
    Quat rotation;
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float kg);
    // Centre of mass in the object's local space. By default the volume-weighted centre of the
    // colliders; setting it pins it until resetCenterOfMass.
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(Vec3 w);
    // Velocity of a world point moving with the body.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    float drag() const { return drag_; }  // linear damping per second (v shrinks by drag·v·dt)
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned freezeFlags);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

    // Kinematic: moves there over the next step (pushing what is in the way). Dynamic: teleports
    // at the next step, keeping the velocity.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // The simulated pose of the object (not of the centre of mass).
    Vec3 position() const;
    Quat rotation() const;
    // Poses before and after the last physics step, and a blend for drawing between steps.
    Pose previousPose() const { return previous_; }
    Pose currentPose() const { return current_; }
    Pose interpolatedPose(float alpha) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool comPinned_ = false;
    unsigned constraints_ = kFreezeNone;
    Vec3 com_;  // local
    // Kept while no Bullet body exists (before the first build) and mirrored afterwards.
    Vec3 velocity_, angularVelocity_;
    Pose previous_, current_;
    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
