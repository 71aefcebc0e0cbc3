#pragma once
// Engine-internal bookkeeping behind scene objects and components: the component registry, the
// lifecycle queues, deferred destruction, routines and delayed calls. Not for game code.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Scene;
}

namespace engine::detail {

enum class Phase { FixedUpdate, Update, LateUpdate, Gui };

class World {
public:
    static World& get();

    // Registry, in creation order; holes are compacted at the end of the frame.
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    std::size_t registeredCount() const { return components_.size() - holes_; }

    // Calls the phase's hook on every started, enabled component whose ticks name the phase, in
    // creation order. Each phase keeps its own list of those, so a frame costs what the active
    // components cost, however many sit disabled or on inactive objects.
    void dispatch(Phase phase);
    // Brings the component's list entries up to date after its started, enabled or ticks state
    // changed.
    void updateTicking(Component& c);

    // Objects and components made inside a batch (a scene or template build) are created and
    // enabled together when the outermost batch ends.
    void beginBatch();
    void endBatch();
    bool inBatch() const { return batchDepth_ > 0; }
    Scene* buildTarget() const { return buildTarget_; }
    void setBuildTarget(Scene* s) { buildTarget_ = s; }

    // Lifecycle.
    void activate(Component& c);    // onCreate when first needed, then onEnable, then queue onStart
    void deactivate(Component& c);  // onDisable and routine stop
    void runPendingStarts();
    void requestDestroy(SceneObject& o);
    void requestDestroy(Component& c);
    void processDestroys();
    void destroyNow(SceneObject& o);  // used by scene unloads
    void destroyComponentNow(Component& c);

    // Routines.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(const std::shared_ptr<RoutineState>& s);
    void resumePass(WaitKind pass);
    bool inEndPass() const { return inEndPass_; }
    std::size_t routineCount() const { return routines_.size(); }

    // Delayed calls.
    InvokeId addInvoke(Component& owner, float delay, float interval, bool realtime, std::function<void()> call);
    void cancelInvoke(InvokeId id);
    void cancelInvokes(const Component& owner);
    bool isInvoking(InvokeId id) const;
    void runInvokes();

    void endOfFrameCleanup();
    void reset();  // drops every queue (shutdown)

private:
    void step(const std::shared_ptr<RoutineState>& s);
    void finish(RoutineState& s);
    bool ready(const RoutineState& s, WaitKind pass) const;
    void destroySubtreeCallbacks(SceneObject& o);
    void teardown(Component& c);  // routines stopped, onDisable, onDestroy, out of the registry

    struct Ticking {
        Component* component;  // null once removed, until the list is compacted
        std::uint64_t sequence;
    };
    struct PhaseList {
        std::vector<Ticking> entries;  // by sequence, i.e. creation order
        std::vector<Ticking> pending;  // added outside the phase's pass; merged before the next one
        std::size_t holes = 0;
        std::vector<std::size_t*> cursors;  // of the passes under way (a hook may run a frame)
    };
    static std::vector<Ticking>::iterator findEntry(PhaseList& list, std::uint64_t sequence);
    void addTicking(PhaseList& list, Component& c);
    void removeTicking(PhaseList& list, Component& c);
    static void prepare(PhaseList& list);

    std::vector<Component*> components_;
    std::size_t holes_ = 0;
    std::uint64_t nextSequence_ = 0;
    std::array<PhaseList, 4> phases_;
    int batchDepth_ = 0;
    Scene* buildTarget_ = nullptr;
    std::vector<Ref<Component>> batch_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    bool inEndPass_ = false;

    struct Invocation {
        InvokeId id;
        const Component* owner;
        std::shared_ptr<Liveness> liveness;
        double due;
        float interval;  // < 0: once
        bool realtime;
        long frameRegistered;
        std::function<void()> call;
        bool cancelled;
    };
    std::vector<Invocation> invokes_;
    InvokeId lastInvokeId_ = 0;
};

}  // namespace engine::detail
