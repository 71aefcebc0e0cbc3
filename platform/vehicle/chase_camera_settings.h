#pragma once
// The chase camera's placement numbers, read once from the shipped camera.ini ("key = value"
// lines; unknown keys and bad values are skipped with a warning line, a missing file keeps the
// defaults with an error line).
#include <string>

namespace platform {

struct ChaseCameraSettings {
    float raise = 0;       // m added to the camera's height
    float pullBack = 0;    // m added to its distance
    float lookAhead = 0;   // m ahead of the car it aims
    float lookHeight = 0.6f;

    void apply(const std::string& text, const std::string& nameForLog);
    static const ChaseCameraSettings& shipped();
};

}  // namespace platform
