#pragma once
// How the ad code meets failures. Every ad operation runs guarded: a failure is logged as "Ads Not
// Initialized" where it happens and never reaches the screens or the ad library.
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/ref.h"
#include "engine/io/log.h"

template <class F>
void guarded(F&& body) {
    try {
        body();
    } catch (const std::exception&) {
        engine::Log::error("Ads Not Initialized");
    }
}

// A checked handle on a peer: a weak reference that tests the peer is alive on every use. Using
// it once the peer is gone (never created, or destroyed with its scene) throws, and the caller's
// catch-all logs the step as an ad failure instead of dereferencing nothing.
template <class T>
class Checked {
public:
    explicit Checked(engine::Ref<T> peer) : peer_(std::move(peer)) {}
    bool alive() const { return peer_.get() != nullptr; }
    T& operator*() const { return get(); }
    T* operator->() const { return &get(); }
    T& get() const {
        if (T* live = peer_.get()) return *live;
        throw std::runtime_error("an ad peer is not present");
    }

private:
    engine::Ref<T> peer_;
};

template <class T>
Checked<T> checked(const engine::Ref<T>& peer) {
    return Checked<T>(peer);
}

// For screens, which call the ad side at fixed moments but must not depend on it: runs `call`
// on the instance when there is one, and does nothing otherwise.
template <class T, class F>
void ifPresent(const engine::Ref<T>& instance, F&& call) {
    if (T* live = instance.get()) call(*live);
}
