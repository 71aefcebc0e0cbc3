#pragma once
// Spins its object at a constant rate about the axes of its local frame, every frame. The faces
// below say which turns to make, in order; small turns about different axes do not commute, so
// the order is part of each face.
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

class Spinner : public engine::Component {
public:
    float speed = 0;  // degrees per second

protected:
    // Signed unit axes to turn about this frame, in order; zero entries make no turn.
    using Turns = std::array<engine::Vec3, 6>;
    virtual Turns turns() const = 0;
    void onCreate() override { setTicks(engine::kTickUpdate); }
    void update() final;
};

// Forward and reverse switches per axis; opposite switches that are both on cancel out.
class Rotator : public Spinner {
public:
    bool ForwardX = false;
    bool ForwardY = false;
    bool ForwardZ = false;
    bool ReverseX = false;
    bool ReverseY = false;
    bool ReverseZ = false;

protected:
    Turns turns() const override;
};

// One switch per axis, turned in the order x, y, z.
class ObjectRotation : public Spinner {
public:
    bool x = false;
    bool y = false;
    bool z = false;

protected:
    Turns turns() const override;
};
