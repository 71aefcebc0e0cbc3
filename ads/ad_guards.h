#pragma once
// How the ad code meets failures. Every ad operation runs guarded: a failure is logged as "Ads Not
// Initialized" where it happens and never reaches the screens or the ad library. The ad code
// reaches its peers through their static instances. A peer that is missing (not yet
// created, or destroyed with its scene) throws, so the caller's catch-all logs it like any other
// ad failure instead of dereferencing nothing.
#include <exception>
#include <stdexcept>
#include <string>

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

template <class T>
T& liveInstance(const engine::Ref<T>& instance, const char* what) {
    if (T* live = instance.get()) return *live;
    throw std::runtime_error(std::string(what) + " is not present");
}

// For screens, which call the ad side at fixed moments but must not depend on it: runs `call`
// on the instance when there is one, and does nothing otherwise.
template <class T, class F>
void ifPresent(const engine::Ref<T>& instance, F&& call) {
    if (T* live = instance.get()) call(*live);
}
