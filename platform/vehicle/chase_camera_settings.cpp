/*
 * Reads "key = value" text line by line into the numbers that place the chase camera. Each good
 * line overwrites one field at once, so a repeated key ends with its last good value, and a bad
 * line leaves its field as it was. The shared instance is filled on first use and stays const, so
 * edits to the file show only after a restart.
 */
#include "platform/vehicle/chase_camera_settings.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "engine/io/files.h"
#include "engine/io/log.h"
#include "platform/vehicle/vehicle_tuning_table.h"

namespace platform {
namespace {
// Strips carriage returns too, because getline leaves them on lines with Windows endings. Blank
// text gives an empty string.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}
}  // namespace

void ChaseCameraSettings::apply(const std::string& text, const std::string& nameForLog) {
    std::istringstream in(text);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        const auto eq = line.find('=');
        const std::string key = eq == std::string::npos ? "" : trim(line.substr(0, eq));
        const std::pair<const char*, float*> fields[] = {
            {"raise", &raise},         {"pull_back", &pullBack},        {"look_ahead", &lookAhead},
            {"look_height", &lookHeight}, {"bend_lead", &bendLead},     {"bend_lead_max", &bendLeadMax},
            {"collision_radius", &collisionRadius}};
        float* field = nullptr;
        for (const auto& [name, target] : fields)
            if (key == name) field = target;
        float value = 0;
        std::istringstream number(eq == std::string::npos ? "" : trim(line.substr(eq + 1)));
        // The number must use up the whole text: "2.5" passes, but "2.5 m" stops before the unit
        // and is refused, as is an empty value. Exactly 100 or -100 still passes.
        if (!field || !(number >> value) || !number.eof() || !std::isfinite(value) || std::abs(value) > 100) {
            engine::Log::warning("Chase camera " + nameForLog + ":" + std::to_string(lineNo) + ": bad line '" + line +
                                 "'; skipped");
            continue;
        }
        *field = value;
    }
}

const ChaseCameraSettings& ChaseCameraSettings::shipped() {
    static const ChaseCameraSettings settings = [] {
        ChaseCameraSettings s;
        const std::string path = VehicleTuningTable::shippedDir() + "/camera.ini";
        if (auto text = engine::Files::readAllText(path))
            s.apply(*text, path);
        else
            engine::Log::error("Chase camera: cannot read " + path + "; keeping defaults");
        return s;
    }();
    return settings;
}

}  // namespace platform
