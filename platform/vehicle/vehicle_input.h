#pragma once
// The per-car input setter: the game's bridge writes these every physics step; Vehicle reads them.
// The setters clamp (pedals 0..1, steering and air axes -1..1). With `readKeyboard` on (desktop
// players without a bridge) the component fills itself from the engine's named axes and buttons.
#include "engine/core/component.h"

namespace platform {

class VehicleInput : public engine::Component {
public:
    VehicleInput() { setTicks(engine::kTickFixedUpdate); }

    float accelerator = 0;  // 0..1
    float brake = 0;        // 0..1; also reverses when held near standstill (see Vehicle)
    float steering = 0;     // -1 (left) .. 1 (right)
    float handbrake = 0;    // 0..1
    bool boost = false;
    float airYaw = 0;       // -1..1, turning while airborne
    float airPitch = 0;     // -1..1, positive noses up while airborne
    bool readKeyboard = false;

    void setAccelerator(float v);
    void setBrake(float v);
    void setSteering(float v);
    void setHandbrake(float v);
    void setBoost(bool v) { boost = v; }
    void setAirYaw(float v);
    void setAirPitch(float v);
    void clear();

protected:
    void fixedUpdate() override;  // keyboard feed only
};

}  // namespace platform
