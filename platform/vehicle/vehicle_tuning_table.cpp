/*
 * Turns ini text into per-car tunings layered over built-in defaults. apply() walks the lines and
 * tracks which car the current section belongs to, and setKey() checks each value before storing
 * it, so a rejected line leaves the earlier value in place. shipped() builds one shared table by
 * applying two files in a fixed order, where the later file wins on any key both set.
 */
#include "platform/vehicle/vehicle_tuning_table.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/io/files.h"
#include "engine/io/log.h"

namespace platform {
namespace {

// Dropping '\r' as well lets files with Windows line endings parse the same way.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Accepts exactly `count` finite numbers separated by whitespace. With a count of 3, "4 0.8" fails
// on size, and "4 0.8 1.8 m" fails because reading stops at the 'm' before the end of the text.
std::optional<std::vector<float>> numbers(const std::string& value, std::size_t count) {
    std::istringstream in(value);
    std::vector<float> out;
    float f = 0;
    while (in >> f) {
        if (!std::isfinite(f)) return std::nullopt;
        out.push_back(f);
    }
    if (!in.eof() || out.size() != count) return std::nullopt;
    return out;
}

// Sets one key of a tuning; false when the key is unknown or the value unusable.
bool setKey(VehicleTuning& t, const std::string& key, const std::string& value) {
    if (key == "name") {
        if (value.empty()) return false;
        t.name = value;
        return true;
    }
    if (key == "colour" || key == "body" || key == "cabin") {
        auto v = numbers(value, 3);
        if (!v) return false;
        if (key == "colour") t.colour = {(*v)[0], (*v)[1], (*v)[2], 1};
        else if (key == "body") {
            // Tested before the assignment, so one bad dimension rejects all three. The limits
            // themselves are excluded: a length of 0.5 fails.
            if ((*v)[0] <= 0.5f || (*v)[1] <= 0.1f || (*v)[2] <= 0.5f) return false;
            t.body = {(*v)[0], (*v)[1], (*v)[2]};
        } else t.cabin = {(*v)[0], (*v)[1], (*v)[2]};
        return true;
    }
    if (key == "front_wheel_drive" || key == "all_wheel_drive") {
        // The match is case-sensitive, so "True" is rejected rather than read as off.
        const bool on = value == "1" || value == "true" || value == "yes";
        if (!on && value != "0" && value != "false" && value != "no") return false;
        (key == "front_wheel_drive" ? t.frontWheelDrive : t.allWheelDrive) = on;
        return true;
    }
    // Both limits are inclusive. A null target marks a key that is range-checked but not stored.
    struct Field {
        float* target;
        float min, max;
    };
    // The table holds float pointers, so the integer gear count passes through this local. Those
    // pointers aim at this call's `t` and `gears`, which is why the map cannot be made static.
    float gears = static_cast<float>(t.gears);
    const std::map<std::string, Field> fields{
        {"mass", {&t.mass, 50, 100000}},
        {"top_speed", {&t.topSpeed, 10, 600}},
        {"acceleration", {&t.accelerationTime, 1, 60}},
        {"handling", {&t.handling, 1, 10}},
        {"wheel_radius", {&t.wheelRadius, 0.1f, 2}},
        {"wheel_width", {&t.wheelWidth, 0.05f, 1.5f}},
        {"wheel_base", {&t.wheelBase, 0, 10}},
        {"track", {&t.track, 0, 5}},
        {"suspension_travel", {&t.suspensionTravel, 0.05f, 1.5f}},
        {"suspension_frequency", {&t.suspensionFrequency, 0.5f, 6}},
        {"suspension_damping", {&t.suspensionDamping, 0.05f, 2}},
        {"anti_roll", {&t.antiRoll, 0, 5}},
        {"center_of_mass_height", {&t.centerOfMassHeight, -2, 2}},
        {"grip", {&t.grip, 0.1f, 5}},
        {"rear_grip_share", {&t.rearGripShare, 0.2f, 3}},
        {"handbrake_grip", {&t.handbrakeGrip, 0, 1}},
        {"max_steer_angle", {&t.maxSteerAngle, 1, 60}},
        {"high_speed_steer_angle", {&t.highSpeedSteerAngle, 0.5f, 60}},
        {"steer_speed", {&t.steerSpeed, 0.2f, 50}},
        {"high_speed_steer_speed", {&t.highSpeedSteerSpeed, 0, 50}},
        {"steer_grip_limit", {&t.steerGripLimit, 0, 10}},
        {"idle_rpm", {&t.idleRpm, 100, 5000}},
        {"max_rpm", {&t.maxRpm, 1000, 25000}},
        {"gears", {&gears, 1, 10}},
        {"shift_delay", {&t.shiftDelay, 0, 3}},
        {"brake_force", {&t.brakeForce, 0, 1e6f}},
        {"boost_force", {&t.boostForce, 0, 1e6f}},
        {"downforce", {&t.downforce, 0, 100}},
        {"air_control", {&t.airControl, 0, 50}},
        {"price", {nullptr, 0, 1e9f}},  // the menu's; known so it is not reported
    };
    auto it = fields.find(key);
    if (it == fields.end()) return false;
    auto v = numbers(value, 1);
    // A wheel_base or track of 0 passes here on purpose of its range, and VehicleTuning then
    // derives the size from the body.
    if (!v || (*v)[0] < it->second.min || (*v)[0] > it->second.max) return false;
    if (it->second.target) *it->second.target = (*v)[0];
    // Runs after any accepted numeric key. For "gears" it rounds, so 4.6 becomes 5; for the others
    // it writes the old count back.
    t.gears = static_cast<int>(std::lround(gears));
    return true;
}

}  // namespace

// Car i sits at index i and carries number i. No key in setKey() changes the number, so the two
// stay in step, and VehicleTemplates relies on it for template names.
VehicleTuningTable::VehicleTuningTable() : cars_(kCarCount) {
    for (int i = 0; i < kCarCount; ++i) {
        cars_[static_cast<std::size_t>(i)].number = i;
        cars_[static_cast<std::size_t>(i)].name = "Car " + std::to_string(i);
    }
}

// `current` is the car receiving keys, and `skipping` is true inside a rejected section. Before
// the first header both are unset, so a stray line there gets a warning, while lines in a rejected
// section are dropped silently after the header's single warning.
void VehicleTuningTable::apply(const std::string& text, const std::string& nameForLog) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    VehicleTuning* current = nullptr;
    bool skipping = false;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = nameForLog + ":" + std::to_string(lineNo);
        line = trim(line);
        // Comments count only at the start of a line. In "mass = 1200 # kg" the tail belongs to
        // the value, and numbers() rejects it.
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line.front() == '[') {
            // Forget the previous car before parsing the header, or the keys under a bad header
            // would overwrite that car.
            current = nullptr;
            skipping = true;
            int n = -1;
            // The shortest valid header, "[car3]", has 6 characters; substr(4, 1) then gives "3".
            if (line.size() > 5 && line.back() == ']' && line.compare(1, 3, "car") == 0) {
                try {
                    std::size_t used = 0;
                    const std::string digits = line.substr(4, line.size() - 5);
                    n = std::stoi(digits, &used);
                    // stoi() stops quietly at the first character that is not a digit: "3x" gives
                    // 3 with one character used out of two, so it is refused. Text without digits
                    // or a number too large throws instead.
                    if (used != digits.size()) n = -1;
                } catch (const std::exception&) {
                    n = -1;
                }
            }
            if (n < 0 || n >= kCarCount) {
                engine::Log::warning("Vehicle tuning " + where + ": section " + line + " is not a car 0.." +
                                     std::to_string(kCarCount - 1) + "; skipped");
                continue;
            }
            // A repeated section continues with the same car, so its later keys win. The pointer
            // stays valid because cars_ is not resized here.
            current = &cars_[static_cast<std::size_t>(n)];
            skipping = false;
            continue;
        }
        if (skipping) continue;
        // Splits at the first '=', so a name may itself contain one.
        const auto eq = line.find('=');
        if (!current || eq == std::string::npos) {
            engine::Log::warning("Vehicle tuning " + where + ": not a key = value line inside a car; skipped");
            continue;
        }
        const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        if (!setKey(*current, key, value))
            engine::Log::warning("Vehicle tuning " + where + ": unknown key or bad value '" + line + "'; skipped");
    }
}

// True means the file was read, even if some of its lines were skipped.
bool VehicleTuningTable::applyFile(const std::string& path) {
    auto text = engine::Files::readAllText(path);
    if (!text) {
        engine::Log::error("Vehicle tuning: cannot read " + path + "; keeping defaults");
        return false;
    }
    apply(*text, path);
    return true;
}

std::string VehicleTuningTable::shippedDir() {
    // The config is consulted only after boot, and the folder is accepted on the presence of
    // vehicles.ini alone.
    if (engine::Engine::booted()) {
        const std::string dir = engine::Engine::config().assetsDir + "/cars";
        if (engine::Files::exists(dir + "/vehicles.ini")) return dir;
    }
    // Builds that do not copy the assets read the authored copies next to the sources.
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets/cars").string();
}

const VehicleTuningTable& VehicleTuningTable::shipped() {
    // Built on the first call and then kept, so that call also fixes the folder: a first use
    // before boot stays with the source tree's copies.
    static const VehicleTuningTable table = [] {
        VehicleTuningTable t;
        const std::string dir = shippedDir();
        t.applyFile(dir + "/cars.ini");
        t.applyFile(dir + "/vehicles.ini");
        return t;
    }();
    return table;
}

const VehicleTuning& VehicleTuningTable::car(int number) const {
    // Checked while still signed, since a negative number cast to size_t would become a huge
    // index. front() exists because the constructor creates all the cars.
    if (number < 0 || number >= static_cast<int>(cars_.size())) {
        engine::Log::warning("Vehicle tuning: no car " + std::to_string(number) + "; using car 0");
        return cars_.front();
    }
    return cars_[static_cast<std::size_t>(number)];
}

}  // namespace platform
