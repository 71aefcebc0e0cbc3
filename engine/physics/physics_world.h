#pragma once
// The one physics world of the process, created on first use. It steps from an engine physics
// hook it installs at the front of Engine::hooks().physicsStep (so later hooks, such as the
// window's pose capture, see this step's poses), and again after an engine restart.
//
// One engine step (0.02 s):
//   1. pending collider / body (re)builds; static and kinematic objects take their transforms,
//      dynamic ones moved by code are teleported
//   2. `substeps` solver steps (default 2 x 0.01 s); kinematic bodies are interpolated across them
//      and the accumulated forces applied in each; contact pairs are gathered after each
//   3. dynamic bodies write their pose to their transforms
//   4. trigger enter / exit and collision enter are dispatched (collected first)
#include <cstdint>
#include <memory>

namespace engine {

class Collider;
class Rigidbody;
namespace detail { struct WorldState; }

class PhysicsWorld {
public:
    static PhysicsWorld& instance();
    ~PhysicsWorld();

    // One engine fixed step.
    void step(float dt);
    // Builds what is pending and syncs moved static / kinematic objects (queries call this).
    void prepare();

    void add(Collider& c);
    void remove(Collider& c);
    void markDirty(Collider& c);
    void add(Rigidbody& rb);
    void remove(Rigidbody& rb);
    void markDirty(Rigidbody& rb);
    // Damping, gravity use and constraints changed (no rebuild).
    void refreshSettings(Rigidbody& rb) { applyBodySettings(rb); }
    void refreshAllSettings();
    // The colliders of `rb`'s object and its children change their attachment.
    void reattachBelow(Rigidbody& rb);

    detail::WorldState& state() { return *s_; }
    std::uint64_t stepCount() const;

private:
    PhysicsWorld();
    void ensureHook();
    void rebuildCollider(Collider& c);
    void rebuildBody(Rigidbody& rb);
    void unlinkCollider(Collider& c);
    void unlinkBody(Rigidbody& rb);
    void syncInputs();
    void syncCollider(Collider& c);
    void syncBody(Rigidbody& rb);
    void runSubstep(int index, int count, float h);
    void writeBack();
    void followBodies();
    void applyBodySettings(Rigidbody& rb);

    std::unique_ptr<detail::WorldState> s_;
};

}  // namespace engine
