/*
 * Keeps every value parameter as a float in one map and the triggers in a separate set, so a
 * trigger and a value may share a name. Typed getters all convert the result of read(), while
 * update() moves the state time and then hands control to the driver.
 */
#include "engine/anim/animator.h"

#include "engine/core/time.h"
#include "engine/io/log.h"

namespace engine {

void Animator::setFloat(const std::string& name, float value) { values_[name] = value; }
float Animator::getFloat(const std::string& name) const { return read(name); }
void Animator::setInt(const std::string& name, int value) { values_[name] = static_cast<float>(value); }
int Animator::getInt(const std::string& name) const { return static_cast<int>(read(name)); }
void Animator::setBool(const std::string& name, bool value) { values_[name] = value ? 1.0f : 0.0f; }
bool Animator::getBool(const std::string& name) const { return read(name) != 0; }

void Animator::setTrigger(const std::string& name) { triggers_.insert(name); }
void Animator::resetTrigger(const std::string& name) { triggers_.erase(name); }
bool Animator::getTrigger(const std::string& name) const { return triggers_.count(name) > 0; }
// erase() returns how many entries it removed, so testing and clearing are one step.
bool Animator::consumeTrigger(const std::string& name) { return triggers_.erase(name) > 0; }

bool Animator::hasParameter(const std::string& name) const { return values_.count(name) > 0; }

float Animator::read(const std::string& name) const {
    if (auto it = values_.find(name); it != values_.end()) return it->second;
    // insert() reports true only for a name not yet in the set, which limits the warning to the
    // first failed read.
    if (warned_.insert(name).second)
        Log::warning("Animator on " + object().path() + ": parameter \"" + name + "\" does not exist");
    return 0;
}

void Animator::play(const std::string& stateName) {
    state_ = stateName;
    stateTime_ = 0;
}

void Animator::update() {
    const float dt = Time::deltaTime() * speed;
    // Advanced before the driver runs, so a play() call inside the driver leaves the new state at
    // time 0.
    stateTime_ += dt;
    if (driver_) driver_(*this, dt);
}

}  // namespace engine
