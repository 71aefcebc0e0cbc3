/*
 * Defines how a routine starts a wait and what happens when it throws. An awaited request,
 * operation or child routine first becomes an awaiter; if that is not ready, its await_suspend
 * records the kind of wait and its deadline, condition or target in the RoutineState. The
 * promise's state pointer must be set before the routine reaches such a wait.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "engine/net/web_request.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type. Once it is logged, the routine goes to its final
        // suspend and the exception does not reach whoever resumed it.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::error("Routine failed");
    }
}

ConditionAwait Routine::promise_type::await_transform(const std::shared_ptr<WebRequest>& request) {
    // The captured pointer keeps the request alive during the wait; a null one counts as done.
    return ConditionAwait{[request] { return !request || request->isDone(); }};
}

ConditionAwait Routine::promise_type::await_transform(const std::shared_ptr<AsyncOperation>& operation) {
    return ConditionAwait{[operation] { return !operation || operation->isDone(); }};
}

RoutineAwait Routine::promise_type::await_transform(Routine&& child) {
    Component* owner = state ? state->owner : nullptr;
    // Without a living owner the child never starts: the empty awaiter is ready at once, so the
    // parent carries on.
    if (!owner || !state->ownerLiveness->alive) return RoutineAwait{};
    return RoutineAwait{owner->startRoutine(std::move(child)).state()};
}

namespace detail {
void registerWait(RoutineState& s, WaitKind kind) {
    s.wait = kind;
    s.frameRegistered = Time::frameCount();
    s.fixedStepRegistered = Time::fixedStepCount();
    s.registeredInEndPass = World::get().inEndPass();
}
}  // namespace detail

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    detail::registerWait(s, WaitKind::ScaledSeconds);
    // An absolute deadline on the scaled clock: 2 seconds asked for at 12.5 gives 14.5.
    s.until = Time::time() + static_cast<double>(seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    detail::registerWait(s, WaitKind::RealSeconds);
    s.until = Time::unscaledTime() + static_cast<double>(seconds);
}

void ConditionAwait::await_suspend(Routine::Handle h) {
    RoutineState& s = *h.promise().state;
    detail::registerWait(s, WaitKind::Condition);
    s.condition = std::move(condition);
}

void RoutineAwait::await_suspend(Routine::Handle h) {
    RoutineState& s = *h.promise().state;
    detail::registerWait(s, WaitKind::Routine);
    s.awaited = other;
    // The link back is weak because s already holds the awaited state strongly; two strong links
    // would keep both alive forever.
    if (other) other->waiters.push_back(s.weak_from_this());
}

}  // namespace engine
