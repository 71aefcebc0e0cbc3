/*
 * Reads car looks from an ini-like text and joins them with a car's tuning. apply() walks the
 * lines, picks a car at each [carN] header and hands each key = value pair to setKey(), which
 * checks the value before it changes the look. Bad lines are logged and skipped, so the rest of
 * the text still counts. look() then returns a copy of the stored look with name, paint and body
 * sizes taken from the tuning.
 */
#include "platform/vehicle/car_look_table.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "engine/io/files.h"
#include "engine/io/log.h"
#include "platform/vehicle/vehicle_tuning_table.h"

namespace platform {

using engine::CarLook;
using engine::Vec2;

namespace {

// Strips \r too, because getline leaves it at the end of lines in files with Windows line ends.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Every number of the value; nothing when one of the words is not a finite number.
std::optional<std::vector<float>> floats(const std::string& value) {
    std::istringstream in(value);
    std::vector<float> out;
    std::string word;
    while (in >> word) {
        try {
            std::size_t used = 0;
            const float f = std::stof(word, &used);
            // stof stops at the first character it cannot use, so "1.5x" would pass as 1.5 without
            // the length check. It also accepts "nan" and "inf", which the second check refuses.
            if (used != word.size() || !std::isfinite(f)) return std::nullopt;
            out.push_back(f);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    // An empty value gives an empty list, not a failure; checking the count is up to the caller.
    return out;
}

// Takes the numbers as x, y pairs, each within ±3. An odd count is refused, and usableOutline()
// has the last word on the shape.
std::optional<std::vector<Vec2>> outline(const std::vector<float>& v) {
    if (v.size() % 2 != 0) return std::nullopt;
    std::vector<Vec2> points;
    for (std::size_t i = 0; i < v.size(); i += 2) {
        if (std::fabs(v[i]) > 3 || std::fabs(v[i + 1]) > 3) return std::nullopt;
        points.push_back({v[i], v[i + 1]});
    }
    if (!CarLook::usableOutline(points)) return std::nullopt;
    return points;
}

bool inRange(const std::vector<float>& v, std::size_t count, float min, float max) {
    if (v.size() != count) return false;
    for (float f : v)
        if (f < min || f > max) return false;
    return true;
}

// Sets one key of a look; false when the key is unknown or its value unusable.
bool setKey(CarLook& k, const std::string& key, const std::string& value) {
    // Handled before the general number parsing because its value starts with a word: material,
    // three position numbers, three sizes and an optional pitch.
    if (key == "part") {
        std::istringstream in(value);
        CarLook::Part p;
        std::string rest;
        in >> p.material;
        std::getline(in, rest);
        const auto v = floats(rest);
        if (!k.material(p.material) || !v || (v->size() != 6 && v->size() != 7)) return false;
        p.at = {(*v)[0], (*v)[1], (*v)[2]};
        p.size = {(*v)[3], (*v)[4], (*v)[5]};
        if (p.size.x <= 0 || p.size.y <= 0 || p.size.z <= 0 || p.size.x > 5 || p.size.y > 5 || p.size.z > 8) return false;
        if (v->size() == 7) p.pitch = (*v)[6];
        // Part lines add up, whereas the other keys overwrite. Applying the same text twice to one
        // table therefore doubles its parts.
        k.parts.push_back(p);
        return true;
    }
    const auto v = floats(value);
    if (!v) return false;
    if (key == "hull" || key == "cabin_outline") {
        const auto points = outline(*v);
        if (!points) return false;
        (key == "hull" ? k.hull : k.cabinOutline) = *points;
        return true;
    }
    // The suffix has 7 characters; requiring more guarantees a material name in front of it.
    if (key.size() > 7 && key.compare(key.size() - 7, 7, "_colour") == 0) {
        engine::Color* c = k.material(key.substr(0, key.size() - 7));
        if (!c || !inRange(*v, 3, 0, 1)) return false;
        *c = {(*v)[0], (*v)[1], (*v)[2], 1};
        return true;
    }
    if (key == "bumper") {  // height, centre height, depth
        // One range serves all three numbers, then the height must be above 0 and the depth at
        // least 0. The centre height may be negative.
        if (!inRange(*v, 3, -1.5f, 1.5f) || (*v)[0] <= 0 || (*v)[2] < 0) return false;
        k.bumperHeight = (*v)[0], k.bumperY = (*v)[1], k.bumperDepth = (*v)[2];
        return true;
    }
    if (key == "lamp") {  // width, height, centre height
        if (!inRange(*v, 3, -1, 1) || (*v)[0] <= 0 || (*v)[1] <= 0) return false;
        k.lampSize = {(*v)[0], (*v)[1]}, k.lampY = (*v)[2];
        return true;
    }
    struct Field {
        float* target;
        float min, max;
    };
    // The look stores spokes as an integer, so a float copy stands in for it in the table below
    // and is rounded back after a match: 5.6 becomes 6. When another key matched, the copy returns
    // unchanged.
    float spokes = static_cast<float>(k.spokes);
    const Field fields[] = {{&k.hullTaper, 0.3f, 1}, {&k.roofTaper, 0.3f, 1}, {&k.windowFrame, 0, 0.3f},
                            {&k.pillar, 0, 0.5f}, {&spokes, 1, 12}};
    // Paired with `fields` by position, so both lists must keep the same order and length.
    const char* names[] = {"hull_taper", "roof_taper", "window_frame", "pillar", "spokes"};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (key != names[i]) continue;
        if (!inRange(*v, 1, fields[i].min, fields[i].max)) return false;
        *fields[i].target = (*v)[0];
        k.spokes = static_cast<int>(std::lround(spokes));
        return true;
    }
    return false;
}

// Accepts exactly one digit: "[car3]" gives 3, while "[car12]" gives -1. The digit may still be
// too high for the table, which the caller checks.
int sectionCar(const std::string& line) {
    if (line.size() < 6 || line.back() != ']' || line.compare(0, 4, "[car") != 0) return -1;
    const std::string digits = line.substr(4, line.size() - 5);
    if (digits.size() != 1 || digits[0] < '0' || digits[0] > '9') return -1;
    return digits[0] - '0';
}

}  // namespace

CarLookTable::CarLookTable() : looks_(kCarCount) {}

void CarLookTable::apply(const std::string& text, const std::string& nameForLog) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    CarLook* current = nullptr;
    // Silences the lines of a refused section, so it costs one warning and not one per line.
    bool skipping = false;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = "Car looks " + nameForLog + ":" + std::to_string(lineNo);
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line.front() == '[') {
            const int n = sectionCar(line);
            skipping = n < 0 || n >= kCarCount;
            current = skipping ? nullptr : &looks_[static_cast<std::size_t>(n)];
            if (skipping) engine::Log::warning(where + ": section " + line + " is not a car 0..5; skipped");
            continue;
        }
        if (skipping) continue;
        const auto eq = line.find('=');
        // `current` is null here only before the first header, since refused sections were passed
        // over above.
        if (!current || eq == std::string::npos) {
            engine::Log::warning(where + ": not a key = value line inside a car; skipped");
            continue;
        }
        if (!setKey(*current, trim(line.substr(0, eq)), trim(line.substr(eq + 1))))
            engine::Log::warning(where + ": unknown key or bad value '" + line + "'; skipped");
    }
}

bool CarLookTable::applyFile(const std::string& path) {
    auto text = engine::Files::readAllText(path);
    if (!text) {
        engine::Log::error("Car looks: cannot read " + path + "; the cars keep plain looks");
        return false;
    }
    apply(*text, path);
    return true;
}

// Loaded once, on first use. If the file cannot be read, the table still exists and holds the
// default looks.
const CarLookTable& CarLookTable::shipped() {
    static const CarLookTable table = [] {
        CarLookTable t;
        t.applyFile(VehicleTuningTable::shippedDir() + "/looks.ini");
        return t;
    }();
    return table;
}

CarLook CarLookTable::look(const VehicleTuning& tuning) const {
    // An unknown car number, such as -1, gets the look of car 0.
    const int n = tuning.number >= 0 && tuning.number < kCarCount ? tuning.number : 0;
    CarLook k = looks_[static_cast<std::size_t>(n)];
    k.name = tuning.name;
    k.paint = tuning.colour;
    // The tuning's body is length, height, width; the cabin keeps the collision box's proportions.
    k.body = {tuning.body.z, tuning.body.y, tuning.body.x};
    // The tuning's cabin.z is the set-back and not a length, so the length is derived as 0.82 of
    // the body's: a body of 4 gives 3.28.
    k.cabin = {tuning.body.z * 0.82f, tuning.cabin.y, tuning.cabin.x};
    k.cabinSetBack = tuning.cabin.z;
    return k;
}

}  // namespace platform
