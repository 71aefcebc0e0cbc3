#pragma once
// Routines that wait and resume: C++20 coroutines owned by a component. Write them as member
// functions or free functions returning Routine and taking their arguments by value (a lambda
// coroutine's captures die with the lambda object).
//
//   Routine Splash::fetchWords(std::string url) {
//       auto request = WebRequest::get(url);
//       co_await request;                 // until the request completes
//       co_await WaitSeconds(1);          // scaled time
//       co_await WaitRealSeconds(0.5f);   // real time, runs on while the time scale is 0
//   }
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Component;
class WebRequest;
class AsyncOperation;
struct RoutineState;
struct ConditionAwait;
struct RoutineAwait;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, FixedStep, EndOfFrame, Condition, Routine };

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <class A>
            requires(!std::is_same_v<std::remove_cvref_t<A>, std::shared_ptr<WebRequest>> &&
                     !std::is_same_v<std::remove_cvref_t<A>, std::shared_ptr<AsyncOperation>> &&
                     !std::is_same_v<std::remove_cvref_t<A>, Routine>)
        A&& await_transform(A&& awaitable) {
            return static_cast<A&&>(awaitable);
        }
        ConditionAwait await_transform(const std::shared_ptr<WebRequest>& request);
        ConditionAwait await_transform(const std::shared_ptr<AsyncOperation>& operation);
        RoutineAwait await_transform(Routine&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<Liveness> ownerLiveness;
    WaitKind wait = WaitKind::None;
    double until = 0;
    long frameRegistered = 0;
    long fixedStepRegistered = 0;
    bool registeredInEndPass = false;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

// A started routine. Empty when the routine could not be started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool valid() const { return state_ != nullptr; }
    bool done() const { return !state_ || state_->done; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::shared_ptr<RoutineState> state_;
};

namespace detail {
void registerWait(RoutineState& s, WaitKind kind);
}

struct WaitAwaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct WaitSeconds : WaitAwaitBase {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};

struct WaitRealSeconds : WaitAwaitBase {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};

struct NextFrame : WaitAwaitBase {
    void await_suspend(Routine::Handle h) const { detail::registerWait(*h.promise().state, WaitKind::NextFrame); }
};

struct EndOfFrame : WaitAwaitBase {
    void await_suspend(Routine::Handle h) const { detail::registerWait(*h.promise().state, WaitKind::EndOfFrame); }
};

struct NextFixedStep : WaitAwaitBase {
    void await_suspend(Routine::Handle h) const { detail::registerWait(*h.promise().state, WaitKind::FixedStep); }
};

// Resumes at the first frame point (after the per-frame updates) where the condition holds.
struct ConditionAwait {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
inline ConditionAwait WaitUntil(std::function<bool()> condition) { return ConditionAwait{std::move(condition)}; }
inline ConditionAwait WaitWhile(std::function<bool()> condition) {
    return ConditionAwait{[c = std::move(condition)] { return !c(); }};
}

// Waits for another routine to finish.
struct RoutineAwait {
    std::shared_ptr<RoutineState> other;
    bool await_ready() const noexcept { return !other || other->done; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
inline RoutineAwait operator co_await(const RoutineHandle& handle) { return RoutineAwait{handle.state()}; }

}  // namespace engine
