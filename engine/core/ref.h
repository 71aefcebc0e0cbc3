#pragma once
// Safe references to scene objects and components: a Ref reads as empty once its target has been
// destroyed, however long the Ref is kept.
#include <cstddef>
#include <memory>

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

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), liveness_(target ? target->liveness() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return liveness_ && liveness_->alive ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { target_ = nullptr; liveness_.reset(); }

private:
    T* target_ = nullptr;
    std::shared_ptr<Liveness> liveness_;
};

}  // namespace engine
