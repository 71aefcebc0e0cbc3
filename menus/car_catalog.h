#pragma once
// The six cars of the game, read from the authored file assets/cars/cars.ini: what the menu's
// turntable and figure cards show and what the driving scene spawns.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/image/texture.h"

struct CarSpec {
    int number = 0;
    std::string name;
    engine::Color colour{0.8f, 0.8f, 0.8f, 1};
    engine::Vec3 body{4, 0.8f, 1.8f};   // length, height, width
    engine::Vec3 cabin{1.8f, 0.6f, 0.4f};  // length, height, set-back from the body's centre
    float wheelRadius = 0.4f;
    int topSpeed = 150;         // km/h
    float acceleration = 9.0f;  // seconds from 0 to 100 km/h
    int handling = 5;           // 1..10
    int mass = 1200;            // kg
    int price = 0;              // coins; 0 = free
};

class CarCatalog {
public:
    static constexpr int kCarCount = 6;

    // Reads "[carN]" sections of key = value lines. Unusable lines and sections outside car
    // numbers 0..5 are skipped with a warning line; a car missing from the text is absent.
    static CarCatalog parse(const std::string& text, const std::string& nameForLog);
    // An empty catalog, with an error line, when the file cannot be read.
    static CarCatalog load(const std::string& path);
    // The shipped file, read once: the authored assets folder, else the source tree's copy.
    static const CarCatalog& shipped();
    static std::string shippedPath();

    const std::vector<CarSpec>& cars() const { return cars_; }
    // nullptr for a car number the catalog does not hold.
    const CarSpec* car(int number) const;
    // "price 5000$", the caption of a car that is not owned yet.
    static std::string priceCaption(int price);

private:
    std::vector<CarSpec> cars_;  // by car number
};
