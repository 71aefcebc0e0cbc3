#pragma once
// A camera that follows a car from behind at `distance` and `height`, orbiting it by a two-axis
// orbit input (each -1..1):
//   x  swings the camera round the car by up to `orbitYawRange` degrees, positive clockwise seen
//      from above (x = 1 behind the car puts the camera behind-right);
//   y  above 0 swings it to the front (y = 1: in front of the car, looking back at it); 0 or
//      below keeps it behind.
// So (1, 1) is front-left, (-1, 1) front-right, (-1, -1) back-left, (1, -1) back-right.
// With `stayLevel` the camera keeps the world's up; otherwise it leans with the car. In a bend
// the aim leads the car's heading by its turn rate, so the camera looks into the bend; and the
// camera never sits inside a solid: a sphere swept from the car to where the camera wants to be
// stops it short of the first collider in the way (the car's own excepted).
// Put it on the camera object (the spawner adds it to the one tagged "MainCamera"). Derive from
// it to add behaviour; call the base fixedUpdate / lateUpdate from overrides.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine { class SceneObject; class Rigidbody; }

namespace platform {

class ChaseCamera : public engine::Component {
public:
    ChaseCamera();

    float distance = 5;          // m behind the car
    float height = 1.5f;         // m above the car
    bool stayLevel = false;
    engine::Vec2 orbitInput;     // x, y each -1..1 (see above)
    float orbitYawRange = 45;    // degrees at |x| = 1
    float followSharpness = 8;   // 1/s: how quickly the camera catches up with where it should be
    float lookHeight = 0.6f;     // m above the car's origin the camera looks at
    // Added on top of what the game asks for (from camera.ini), so the road ahead shows over the car.
    float raise = 0;             // m added to `height`
    float pullBack = 0;          // m added to `distance`
    float lookAhead = 0;         // m ahead of the car, along the camera's heading, it aims
    float bendLead = 0;          // s of the car's yaw rate the aim leads by
    float bendLeadMax = 0;       // degrees
    float collisionRadius = 0;   // m; 0 turns the camera collision off

    void setTarget(engine::SceneObject* target);
    engine::SceneObject* target() const { return target_.get(); }
    engine::Rigidbody* targetBody() const;
    void setOrbitInput(engine::Vec2 input);  // clamped to -1..1
    // Puts the camera where it should be at once (after a spawn or a reset).
    void snap();

    // Wheels of the target car on the ground (0 when the target is not a car).
    int targetGroundedWheels() const;

protected:
    void fixedUpdate() override;  // heading follows the car
    void lateUpdate() override;   // places the camera

private:
    void place(float blend);

    engine::Ref<engine::SceneObject> target_;
    // Where the camera would be, pulled in front of the first solid between it and the car.
    engine::Vec3 unblocked(engine::Vec3 from, engine::Vec3 wanted) const;

    float heading_ = 0;          // degrees, smoothed yaw of the car
    float lead_ = 0;             // degrees the aim leads the heading by, smoothed
    engine::Vec2 orbitSmoothed_;
    engine::Vec3 up_{0, 1, 0};
    bool placed_ = false;
};

}  // namespace platform
