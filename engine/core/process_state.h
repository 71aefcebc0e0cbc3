#pragma once
// Process-wide state (static fields, singletons) goes back to how the process started at every
// reset: Engine::shutdown runs them all, so a later boot in the same process, as in a test binary
// run whole, starts from the same state as a fresh process.
//
// Each file that owns statics registers once, right beside their definitions:
//   static inline const engine::KeepsInitialValues initialValues_{count, name};  // in the class
//   const engine::KeepsInitialValues kInitialValues{Foo::count, Foo::name};      // in a .cpp
// or, for state a copy cannot put back (function-local singletons, owners of resources):
//   const engine::OnProcessReset kReset{[] { state() = State{}; }};
#include <atomic>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

// Header only, so that every engine library, the lowest included, can register.
class ProcessState {
public:
    static void onReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }
    // Every registered reset, in the order they were registered.
    static void resetAll() {
        for (const auto& reset : resets()) reset();
    }

private:
    // Built on first use: registrations run during static initialisation, in any file's order.
    static std::vector<std::function<void()>>& resets() {
        static std::vector<std::function<void()>> list;
        return list;
    }
};

// Runs `reset` at every ProcessState::resetAll().
class OnProcessReset {
public:
    explicit OnProcessReset(std::function<void()> reset) { ProcessState::onReset(std::move(reset)); }
};

// Copies the values `fields` hold when it is constructed and writes them back at every
// ProcessState::resetAll() (and at restore()). Defined after the fields it names, in the same
// file, it sees their initial values without anyone writing them a second time.
class KeepsInitialValues {
    template <class T>
    struct Kept {
        using type = T;
    };
    template <class T>
    struct Kept<std::atomic<T>> {
        using type = T;
    };

public:
    template <class... T>
    explicit KeepsInitialValues(T&... fields)
        : restore_([&fields..., initial = std::tuple<typename Kept<T>::type...>(fields...)] {
              std::tie(fields...) = initial;
          }) {
        ProcessState::onReset(restore_);
    }
    void restore() const { restore_(); }

private:
    std::function<void()> restore_;
};

}  // namespace engine
