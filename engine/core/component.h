#pragma once
// Base of every behaviour attached to a scene object. The lifecycle (see docs/engine.md):
//   onCreate   once, when the object is first active in the hierarchy (after its scene or
//              template is fully built)
//   onEnable   each time the component becomes enabled with its object active in the hierarchy
//   onStart    once, at the start of the first frame after it was first enabled
//   fixedUpdate, update, lateUpdate, onGui   per physics step / frame, while active and enabled
//   onDisable  when it is disabled or its object leaves the active hierarchy
//   onDestroy  when it (or its object) is destroyed, at the end of the frame of the request
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;

namespace detail { class World; }

using InvokeId = std::uint64_t;

// Ticks a component takes part in. Components that never need a tick turn it off to cost nothing.
enum Tick : unsigned {
    kTickFixedUpdate = 1u << 0,
    kTickUpdate = 1u << 1,
    kTickLateUpdate = 1u << 2,
    kTickGui = 1u << 3,
    kTickAll = 0xFu,
};

class Component : public Tracked {
public:
    Component() = default;
    virtual ~Component();

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool created() const { return created_; }
    bool started() const { return started_; }

    template <class T> T* getComponent() const;

    // Routines: run until their first wait at once, then resume on the main thread at the frame
    // points their waits name. They stop when the object leaves the active hierarchy or is destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& routine);
    void stopAllRoutines();

    // Delayed calls in scaled time (they stand still while the time scale is 0) or in real time.
    // A delay of 0 runs on the next frame. They are dropped when the component is destroyed.
    InvokeId invoke(float seconds, std::function<void()> call);
    InvokeId invokeRealtime(float seconds, std::function<void()> call);
    InvokeId invokeRepeating(float firstDelay, float interval, std::function<void()> call);
    void cancelInvoke(InvokeId id);
    void cancelAllInvokes();
    bool isInvoking(InvokeId id) const;

    // Physics messages (delivered by the physics layer).
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}

protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGui() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Restricts the per-frame ticks this component receives (a mask of Tick values).
    void setTicks(unsigned mask);

private:
    friend class SceneObject;
    friend class detail::World;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool pendingStart_ = false;
    bool destroyRequested_ = false;
    bool registered_ = false;
    unsigned ticks_ = kTickAll;
    unsigned ticking_ = 0;  // phases whose dispatch list holds this component
    std::size_t registryIndex_ = 0;
    std::uint64_t sequence_ = 0;  // creation order
    std::vector<std::weak_ptr<RoutineState>> routines_;
};

}  // namespace engine

// SceneObject and the template members that need both classes.
#include "engine/core/scene_object.h"
