#pragma once
// Scene queries and global settings of the physics world.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;

constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr int kLayerCount = 32;

enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;    // valid within the frame
    Rigidbody* rigidbody = nullptr;  // nullptr for static colliders
};

// What a query may hit: layers in `layerMask`, triggers only with Collide, never `ignore`'s colliders.
struct QueryFilter {
    std::uint32_t layerMask = kAllLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide;
    const Rigidbody* ignore = nullptr;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                             const QueryFilter& filter = {});
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              const QueryFilter& filter = {});
    // The first hit of a sphere swept along the ray; `distance` is how far its centre travelled.
    static std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                float maxDistance = kInfinity, const QueryFilter& filter = {});
    static std::vector<Collider*> overlapSphere(Vec3 center, float radius, const QueryFilter& filter = {});

    // The layer collision matrix (symmetric); all pairs collide by default.
    static void setLayerCollision(int layerA, int layerB, bool collide);
    static bool layersCollide(int layerA, int layerB);

    static Vec3 gravity();
    static void setGravity(Vec3 g);
    // Internal solver steps per engine fixed step (default 2: 0.01 s each at 0.02 s).
    static int substeps();
    static void setSubsteps(int n);
};

}  // namespace engine
