/*
 * Turns the text of an ini file into car specs ordered by car number. The parser cuts comments,
 * opens a slot for each valid section header and passes the following keys to a helper that
 * converts them with strict number readers. Input it cannot use is logged with its line number and
 * parsing goes on. Loading adds the file access, and the shipped catalog is one parsed result kept
 * for the rest of the run.
 */
#include "menus/car_catalog.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/io/files.h"
#include "engine/io/log.h"

using engine::Log;

namespace {

// The carriage return counts as blank, so files with Windows line endings parse the same. A blank
// string gives an empty one.
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Exactly `count` numbers, nothing else.
bool readFloats(const std::string& value, float* out, int count) {
    std::istringstream in(value);
    for (int i = 0; i < count; ++i)
        if (!(in >> out[i])) return false;
    std::string rest;
    // One more readable word means too much input: "1 2 3 x" fails for a count of 3, while
    // trailing spaces pass.
    return !(in >> rest);
}

bool readInt(const std::string& value, int& out) {
    float f = 0;
    // The range is checked before the cast because converting a float that does not fit an int is
    // undefined. Fractions are cut, so "149.9" reads as 149.
    if (!readFloats(value, &f, 1) || f < -1e9f || f > 1e9f) return false;
    out = static_cast<int>(f);
    return true;
}

// Returns false for an unknown key as well as for an unusable value, so the caller needs just one
// warning for both.
bool applyKey(CarSpec& car, const std::string& key, const std::string& value) {
    float v[3] = {0, 0, 0};
    if (key == "name") {
        car.name = value;
        return !value.empty();
    }
    // The numbers go through a temporary, so a line with two readable values out of three leaves
    // the car's colour as it was. A failed read falls through to the final false.
    if (key == "colour" && readFloats(value, v, 3)) {
        car.colour = engine::Color{v[0], v[1], v[2], 1};
        return true;
    }
    if (key == "body" && readFloats(value, v, 3)) {
        car.body = engine::Vec3{v[0], v[1], v[2]};
        return true;
    }
    if (key == "cabin" && readFloats(value, v, 3)) {
        car.cabin = engine::Vec3{v[0], v[1], v[2]};
        return true;
    }
    if (key == "wheel_radius") return readFloats(value, &car.wheelRadius, 1);
    if (key == "acceleration") return readFloats(value, &car.acceleration, 1);
    if (key == "top_speed") return readInt(value, car.topSpeed);
    if (key == "handling") return readInt(value, car.handling);
    if (key == "mass") return readInt(value, car.mass);
    if (key == "price") return readInt(value, car.price) && car.price >= 0;
    return false;
}

}  // namespace

CarCatalog CarCatalog::parse(const std::string& text, const std::string& nameForLog) {
    CarCatalog catalog;
    // One slot per car number makes the order of sections in the text irrelevant and leaves absent
    // cars empty. The vector is not resized afterwards, which keeps the pointer to the current car
    // valid.
    std::vector<std::optional<CarSpec>> slots(kCarCount);
    CarSpec* current = nullptr;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    auto warn = [&](const std::string& what) {
        Log::warning(nameForLog + ":" + std::to_string(lineNumber) + ": " + what);
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        // A '#' ends the line wherever it stands, even inside a value. Without one, find returns
        // npos and substr keeps the whole line.
        const std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        if (line.front() == '[') {
            // Cleared before the header is checked, so that keys under a rejected header are
            // skipped and do not land in the previous car.
            current = nullptr;
            int number = -1;
            // "[car3]" has six characters, and substr(4, 1) picks the "3". "[car]" has five and is
            // turned away before the substr.
            if (line.size() > 5 && line.back() == ']' && line.rfind("[car", 0) == 0 &&
                readInt(line.substr(4, line.size() - 5), number) && number >= 0 && number < kCarCount) {
                // A repeated section starts again from the defaults and drops what the earlier one
                // had set.
                slots[static_cast<std::size_t>(number)] = CarSpec{};
                current = &*slots[static_cast<std::size_t>(number)];
                current->number = number;
                current->name = "Car " + std::to_string(number);
            } else {
                warn("section skipped: " + line);
            }
            continue;
        }
        // The first '=' splits the line, so "name = A=B" gives the value "A=B".
        const auto eq = line.find('=');
        if (!current || eq == std::string::npos) {
            warn("line skipped: " + line);
            continue;
        }
        if (!applyKey(*current, trim(line.substr(0, eq)), trim(line.substr(eq + 1)))) warn("value skipped: " + line);
    }
    for (auto& slot : slots)
        if (slot) catalog.cars_.push_back(*slot);
    return catalog;
}

CarCatalog CarCatalog::load(const std::string& path) {
    const auto text = engine::Files::readAllText(path);
    if (!text) {
        Log::error("Car catalog not readable: " + path);
        return {};
    }
    return parse(*text, path);
}

std::string CarCatalog::shippedPath() {
    // The configuration is asked for its folder once the engine has booted; before that the path
    // stays empty and the source copy is used.
    const std::string fromAssets =
        engine::Engine::booted() ? engine::Engine::config().assetsDir + "/cars/cars.ini" : std::string();
    if (!fromAssets.empty() && engine::Files::exists(fromAssets)) return fromAssets;
    // Builds that do not copy the file yet read the authored copy next to the sources.
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets/cars/cars.ini").string();
}

const CarCatalog& CarCatalog::shipped() {
    // Built on the first call and kept, so a read that failed then leaves the catalog empty until
    // the program ends.
    static const CarCatalog catalog = load(shippedPath());
    return catalog;
}

const CarSpec* CarCatalog::car(int number) const {
    auto it = std::find_if(cars_.begin(), cars_.end(), [number](const CarSpec& c) { return c.number == number; });
    // The pointer leads into this catalog's own list and must not outlive it.
    return it == cars_.end() ? nullptr : &*it;
}

std::string CarCatalog::priceCaption(int price) { return "price " + std::to_string(price) + "$"; }
