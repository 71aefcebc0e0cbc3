#pragma once
// What shows the driven car's contact with the world: a soft shadow on the surface below it and
// puffs of dust where its rear tyres slide and where it lands. Scenery only: it never touches play.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"

class CarEffects : public engine::Component {
public:
    static constexpr int kPuffCount = 18;
    static constexpr float kPuffSeconds = 0.9f;
    static constexpr float kSlideSpeed = 3.5f;      // m/s sideways at the rear that raises dust
    static constexpr float kLandingAirSeconds = 0.35f;  // airborne at least this long: a landing puffs

    engine::Ref<engine::SceneObject> car;
    float shadowLength = 4, shadowWidth = 2;  // m, the car's footprint

    // Builds the effects for `target` under a new root object of the active scene.
    static CarEffects* attach(engine::SceneObject& target, engine::Vec3 bodySize);

    int puffsShown() const;

protected:
    void onCreate() override { setTicks(engine::kTickLateUpdate); }
    void lateUpdate() override;

private:
    struct Puff {
        engine::Ref<engine::SceneObject> object;
        float age = kPuffSeconds;
    };
    void placeShadow();
    void raiseDust(float dt);
    void emit(engine::Vec3 at, float size);

    engine::Ref<engine::SceneObject> shadow_;
    std::shared_ptr<engine::Material> shadowMaterial_;
    std::vector<Puff> puffs_;
    std::size_t next_ = 0;
    float airborne_ = 0;
    float sinceEmit_ = 0;
};
