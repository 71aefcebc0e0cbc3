#pragma once
// --dump-state: a JSON object of the run's persistent keys, scenes and time. Other subsystems add
// their own sections (the ad configuration store adds "store").
#include <functional>
#include <string>

#include "engine/core/json_writer.h"

namespace engine {

class StateDump {
public:
    // `write` emits exactly one JSON value for the key `name`.
    static void addSection(const std::string& name, std::function<void(JsonWriter&)> write);
    static std::string toJson();
    static bool writeFile(const std::string& path);
};

}  // namespace engine
