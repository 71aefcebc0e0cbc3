#pragma once
// Safe references to scene objects and components: a Ref reads as empty once its target has been
// destroyed, however long the Ref is kept.
#include <cstddef>
#include <memory>
#include <stdexcept>

namespace engine {

struct Liveness {
    bool alive = true;
};

// Base of everything a Ref can point to.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }
    bool alive() const { return liveness_->alive; }

protected:
    ~Tracked() { liveness_->alive = false; }
    void markDead() { liveness_->alive = false; }

private:
    std::shared_ptr<Liveness> liveness_ = std::make_shared<Liveness>();
};

// Dereferencing an empty Ref is a programmer's error: it throws instead of reading through null,
// so the ad code's guards log it like any other failure and nothing reads freed memory.
[[noreturn]] inline void throwEmptyRef() { throw std::logic_error("an empty Ref was dereferenced"); }

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), liveness_(target ? target->liveness() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return liveness_ && liveness_->alive ? target_ : nullptr; }
    T* operator->() const {
        if (T* target = get()) return target;
        throwEmptyRef();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { target_ = nullptr; liveness_.reset(); }

private:
    T* target_ = nullptr;
    std::shared_ptr<Liveness> liveness_;
};

}  // namespace engine
