/*
 * Draws a car's shadow and dust from a separate root object that follows the car by reference.
 * attach builds everything up front, hidden: one shadow plane and a fixed pool of puffs. From then
 * on lateUpdate casts a ray down to place the shadow, ages the puffs that are out, and judges from
 * wheel contact and sideways speed whether to emit more. Puffs are reused in ring order, so
 * driving creates no new objects.
 */
#include "gameplay/vehicle/car_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/image/texture.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "platform/vehicle/stunt_detector.h"

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace {
constexpr float kShadowReach = 25;     // m below the car the shadow is still drawn
constexpr float kShadowLift = 0.04f;   // m above the surface, so it never flickers into it
constexpr float kShadowAlpha = 0.55f;

// A dark disc fading out to its rim.
std::shared_ptr<engine::Texture> softDisc() {
    constexpr int kSize = 64;
    auto t = std::make_shared<engine::Texture>(kSize, kSize);
    t->name = "SoftShadow";
    t->wrapMode = engine::WrapMode::Clamp;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to -1..1, so d is 0 in the middle and 1 at the rim; pixel 0 lands
            // at -0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Full strength out to d of about 0.55, then down to 0 at the rim and in the corners
            // beyond it. At d = 0.8, a is 0.44 and squaring it gives an alpha of 49.
            const float a = std::clamp((1 - d) * 2.2f, 0.0f, 1.0f);
            t->setPixel(x, y, 0, 0, 0, static_cast<std::uint8_t>(255 * a * a));
        }
    return t;
}

engine::Rigidbody* bodyOf(SceneObject* car) { return car ? car->getComponent<engine::Rigidbody>() : nullptr; }
}  // namespace

CarEffects* CarEffects::attach(SceneObject& target, Vec3 bodySize) {
    SceneObject* root = SceneObject::create("CarEffects");
    auto* effects = root->addComponent<CarEffects>();
    effects->car = &target;
    effects->shadowWidth = bodySize.x * 1.25f;
    effects->shadowLength = bodySize.z * 1.15f;

    static const auto plane = engine::Mesh::plane(1);
    static const auto disc = softDisc();
    // Unlike the static meshes, disc and dust material, this is made per car, because placeShadow
    // changes its alpha with that car's height.
    effects->shadowMaterial_ = engine::Material::create({0, 0, 0, kShadowAlpha}, "CarShadow");
    effects->shadowMaterial_->texture = disc;
    effects->shadowMaterial_->unlit = true;
    SceneObject* shadow = SceneObject::create("Shadow", root);
    shadow->addComponent<engine::MeshRenderer>(plane, effects->shadowMaterial_);
    shadow->setActive(false);
    effects->shadow_ = shadow;

    static const auto sphere = engine::Mesh::sphere(8, 6);
    static const auto dust = engine::Material::create({0.78f, 0.72f, 0.62f, 0.45f}, "Dust");
    for (int i = 0; i < kPuffCount; ++i) {
        SceneObject* puff = SceneObject::create("Puff", root);
        puff->addComponent<engine::MeshRenderer>(sphere, dust);
        puff->setActive(false);
        // Full age marks a puff as spent: puffsShown leaves it out and raiseDust skips it until
        // emit sets the age to 0.
        effects->puffs_.push_back({puff, kPuffSeconds});
    }
    return effects;
}

int CarEffects::puffsShown() const {
    return static_cast<int>(std::count_if(puffs_.begin(), puffs_.end(), [](const Puff& p) { return p.age < kPuffSeconds; }));
}

void CarEffects::lateUpdate() {
    // The effects have their own root and are not children of the car, so the shadow must be
    // hidden here once the car is gone.
    if (!car) {
        if (shadow_ && shadow_->activeSelf()) shadow_->setActive(false);
        return;
    }
    placeShadow();
    raiseDust(engine::Time::deltaTime());
}

void CarEffects::placeShadow() {
    SceneObject* s = shadow_.get();
    if (!s) return;
    engine::QueryFilter filter;
    filter.triggers = engine::QueryTriggerInteraction::Ignore;
    // The ray starts half a metre above the car's position, so without this it could hit the car
    // itself.
    filter.ignore = bodyOf(car.get());
    const Vec3 from = car->transform().position() + Vec3::up() * 0.5f;
    const auto hit = engine::Physics::raycast(from, -Vec3::up(), kShadowReach, filter);
    if (!hit) {
        if (s->activeSelf()) s->setActive(false);
        return;
    }
    if (!s->activeSelf()) s->setActive(true);
    // Higher up, the shadow spreads and fades.
    const float height = std::max(0.0f, hit->distance - 1.0f);
    // A ray distance of 11 m counts as height 10: fade is 0.6, alpha 0.33 and the spread below
    // 1.5. Distances up to 1 m count as height 0 and give the full shadow.
    const float fade = std::clamp(1 - height / kShadowReach, 0.0f, 1.0f);
    shadowMaterial_->color.a = kShadowAlpha * fade;
    Vec3 forward = car->transform().forward();
    // Takes out the part of the heading along the normal, so the shadow lies flat on a slope. A
    // car pointing straight along the normal leaves almost nothing to normalize, and world forward
    // stands in.
    forward = forward - hit->normal * engine::dot(forward, hit->normal);
    if (forward.sqrLength() < 1e-4f) forward = Vec3::forward();
    s->transform().setPosition(hit->point + hit->normal * kShadowLift);
    s->transform().setRotation(Quat::lookRotation(forward.normalized(), hit->normal));
    const float spread = 1 + height * 0.05f;
    // The plane primitive is 10 m square.
    s->transform().setLocalScale({shadowWidth * spread / 10, 1, shadowLength * spread / 10});
}

void CarEffects::emit(Vec3 at, float size) {
    if (puffs_.empty()) return;
    // Takes the slot used longest ago, even if its puff is still showing: with 18 slots, the 19th
    // puff replaces the first.
    Puff& p = puffs_[next_];
    next_ = (next_ + 1) % puffs_.size();
    p.age = 0;
    if (SceneObject* o = p.object.get()) {
        o->transform().setPosition(at);
        o->transform().setLocalScale({size, size, size});
        o->setActive(true);
    }
}

void CarEffects::raiseDust(float dt) {
    for (Puff& p : puffs_) {
        if (p.age >= kPuffSeconds) continue;
        p.age += dt;
        SceneObject* o = p.object.get();
        if (!o) continue;
        if (p.age >= kPuffSeconds) {
            o->setActive(false);
            continue;
        }
        // Swells, drifts up, then shrinks away (one shared material: no per-puff fading).
        const float t = p.age / kPuffSeconds;
        // Grows to 2.28 at t = 0.7, where both branches meet, then shrinks: 1.32 at t = 0.85 and 0
        // at the end. From the frame after emit, this replaces the size given there.
        const float size = (0.6f + 2.4f * t) * (t < 0.7f ? 1.0f : (1 - t) / 0.3f);
        o->transform().setPosition(o->transform().position() + Vec3::up() * (0.8f * dt));
        o->transform().setLocalScale({size, size * 0.7f, size});
    }
    engine::Rigidbody* body = bodyOf(car.get());
    auto* stunts = car->getComponent<platform::StuntDetector>();
    // Tested after the ageing loop, so puffs already out still finish on a car without a body or
    // stunt detector.
    if (!body || !stunts || dt <= 0) return;
    const int grounded = stunts->wheelsOnGround();
    const Vec3 rear = car->transform().position() - car->transform().forward() * (shadowLength * 0.4f) - Vec3::up() * 0.3f;
    if (grounded == 0) {
        airborne_ += dt;
        return;
    }
    // airborne_ still holds the length of the jump just ended and is cleared after this test, so
    // one landing gives one burst of six puffs.
    if (airborne_ >= kLandingAirSeconds) {
        const Vec3 right = car->transform().right();
        for (float side : {-1.0f, 1.0f})
            for (float along : {-0.4f, 0.0f, 0.4f})
                emit(car->transform().position() + right * (side * shadowWidth * 0.45f) +
                         car->transform().forward() * (along * shadowLength) - Vec3::up() * 0.3f,
                     1.2f);
    }
    airborne_ = 0;
    sinceEmit_ += dt;
    const Vec3 v = body->velocity();
    const float sideways = std::fabs(engine::dot(v, car->transform().right()));
    constexpr float kEmitEvery = 0.07f;
    // At one puff per 0.07 s and 0.9 s of life, a long slide keeps about 13 puffs out, which fits
    // the pool of 18.
    if ((stunts->driftInProgress || sideways > kSlideSpeed) && sinceEmit_ >= kEmitEvery) {
        sinceEmit_ = 0;
        emit(rear, 0.8f);
    }
}
