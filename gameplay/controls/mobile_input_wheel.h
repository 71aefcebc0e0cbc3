#pragma once
// The on-screen steering wheel and steering pad. A finger on the wheel steers by how far it has
// turned the wheel round its centre (full lock at `maxAngle` either way); a finger on the pad
// steers by how far it sits from the pad's middle (full lock at `padReach` of the half width).
// Letting go centres the steering. `knob` shows it: on the wheel's rim at its turn, or under the
// finger on the pad; the wheel's `spokes` turn with it.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/selectable.h"

class MobileInput;

class MobileInputWheel : public engine::Selectable {
public:
    enum class Kind { Wheel, Pad };

    Kind kind = Kind::Wheel;
    float maxAngle = 100;   // degrees
    float padReach = 0.8f;  // of the half width
    engine::Ref<MobileInput> input;
    engine::Ref<engine::SceneObject> knob;
    struct Spoke {
        engine::Ref<engine::SceneObject> mark;
        float bearing = 0;  // degrees clockwise from straight up, with the wheel straight
        float radius = 0;   // canvas units from the centre
    };
    std::vector<Spoke> spokes;

    // The turn of the wheel now (degrees, positive clockwise), 0 for a pad.
    float angle() const { return angle_; }

protected:
    void onStart() override { placeKnob(); }
    void pointerPressed(engine::Vec2 canvasPoint) override;
    void pointerDragged(engine::Vec2 canvasPoint) override;
    void pointerReleased(engine::Vec2 canvasPoint, bool over) override;
    void pointerCancelled() override;
    bool handlesDrag() const override { return true; }

private:
    void steerTo(float steer);
    void placeKnob();
    engine::Vec2 centre() const;
    float bearing(engine::Vec2 canvasPoint) const;  // degrees clockwise from straight up

    float angle_ = 0;
    float lastBearing_ = 0;
    float padOffset_ = 0;  // canvas units from the pad's middle
};
