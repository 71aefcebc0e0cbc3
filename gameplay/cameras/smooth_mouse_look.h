/*
 * Keeps the tuning values, accumulated angles and recoil of a look camera, along with the
 * quaternions and deltas that each unpaused update leaves behind.
 */
#pragma once
// A look-around camera turned by the look input, smoothed, without roll.
#include "engine/core/component.h"
#include "engine/core/math.h"

class LookInput;

class SmoothMouseLook : public engine::Component {
public:
    float sensitivity = 4;
    // The factor update really uses; onStart overwrites it with sensitivity, so set it after that.
    float sensitivityAmt = 4;
    float minimumX = -360, maximumX = 360;
    float minimumY = -85, maximumY = 85;
    float smoothSpeed = 0.35f;
    float rotationX = 0, rotationY = 0;
    // Degrees added on top of rotationX and rotationY when the quaternions are built.
    float recoilX = 0, recoilY = 0;
    float inputY = 0;
    float horizontalDelta = 0;
    // In Time::time() seconds; the default of -1 lets smoothing work from the first frame.
    double playerMovedTime = -1;
    engine::Quat xQuaternion, yQuaternion, originalRotation;
    bool dzAiming = false;
    bool invertVerticalLook = false;
    bool thirdPerson = false;
    bool startingRotationNotZero = false;
    engine::Ref<LookInput> InputComponent;

    void reAng();
    bool cursorShown() const { return cursorShown_; }

protected:
    void onCreate() override;
    void onStart() override;
    void update() override;

private:
    engine::Vec3 myLocalEuler;
    engine::Quat myLocalRotation;
    bool cursorShown_ = false;
};
