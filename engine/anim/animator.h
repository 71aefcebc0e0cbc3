#pragma once
// Drives authored animation from named parameters. The parameters are what game code sets
// (setFloat("Barspeed", 0.2f), setTrigger("Crash")); the driver callback, run every frame with the
// scaled delta x speed, is what turns them into motion (a loading bar's fill advancing at
// "Barspeed", a panel sliding in on a trigger). States are just names with a time in state.
//
// Setting a parameter creates it; reading one that was never set logs a warning once per name and
// reads as 0 / false. A parameter reads as any type (a bool is 0 or 1, a float truncates to int).
// Triggers stay set until consumed (consumeTrigger) or reset.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/component.h"

namespace engine {

class Animator : public Component {
public:
    using Driver = std::function<void(Animator&, float dt)>;

    Animator() { setTicks(kTickUpdate); }
    explicit Animator(Driver driver) : driver_(std::move(driver)) { setTicks(kTickUpdate); }

    float speed = 1.0f;

    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setInt(const std::string& name, int value);
    int getInt(const std::string& name) const;
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool getTrigger(const std::string& name) const;
    // True once per setTrigger: reads and clears it.
    bool consumeTrigger(const std::string& name);
    bool hasParameter(const std::string& name) const;

    void play(const std::string& stateName);  // enters the state now (again if already in it)
    const std::string& currentState() const { return state_; }
    bool isInState(const std::string& name) const { return state_ == name; }
    float stateTime() const { return stateTime_; }  // scaled seconds x speed since it was entered

    void setDriver(Driver driver) { driver_ = std::move(driver); }

protected:
    void update() override;

private:
    float read(const std::string& name) const;
    std::map<std::string, float> values_;
    std::set<std::string> triggers_;
    mutable std::set<std::string> warned_;
    std::string state_;
    float stateTime_ = 0;
    Driver driver_;
};

}  // namespace engine
