#pragma once
// Engine-internal bookkeeping behind scene objects and components: the component registry, the
// lifecycle queues, deferred destruction, routines and delayed calls. Not for game code.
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
    void dispatch(Phase phase);
    std::size_t registeredCount() const { return components_.size() - holes_; }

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

    std::vector<Component*> components_;
    std::size_t holes_ = 0;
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
