/*
 * Passes a component's requests on to the World singleton, which does the bookkeeping for ticks,
 * routines and delayed calls. The component's own flags are written before the World is told, so
 * that it finds the new state when it reads them.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

using detail::World;

Component::~Component() { World::get().unregisterComponent(*this); }

Transform& Component::transform() const { return object_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy() && enabledCalled_; }

void Component::setTicks(unsigned mask) {
    ticks_ = mask;
    World::get().updateTicking(*this);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an object, or with an inactive one, only the flag changes and neither call below is
    // made.
    if (!object_ || !object_->activeInHierarchy()) return;
    if (enabled) World::get().activate(*this);
    else World::get().deactivate(*this);
}

RoutineHandle Component::startRoutine(Routine routine) { return World::get().start(*this, std::move(routine)); }

void Component::stopRoutine(const RoutineHandle& routine) { World::get().stop(routine.state()); }

void Component::stopAllRoutines() {
    // The list is moved out first so that the loop stays valid even if stopping a routine changes
    // routines_.
    auto list = std::move(routines_);
    routines_.clear();
    for (auto& weak : list)
        if (auto s = weak.lock()) World::get().stop(s);
}

InvokeId Component::invoke(float seconds, std::function<void()> call) {
    return World::get().addInvoke(*this, seconds, -1.0f, false, std::move(call));
}

InvokeId Component::invokeRealtime(float seconds, std::function<void()> call) {
    return World::get().addInvoke(*this, seconds, -1.0f, true, std::move(call));
}

InvokeId Component::invokeRepeating(float firstDelay, float interval, std::function<void()> call) {
    // Single calls pass -1 as their interval, so a negative one is raised to 0 here.
    return World::get().addInvoke(*this, firstDelay, interval < 0 ? 0 : interval, false, std::move(call));
}

void Component::cancelInvoke(InvokeId id) { World::get().cancelInvoke(id); }
void Component::cancelAllInvokes() { World::get().cancelInvokes(*this); }
bool Component::isInvoking(InvokeId id) const { return World::get().isInvoking(id); }

}  // namespace engine
