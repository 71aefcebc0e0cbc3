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
    float bendLead = 0;         // s of the car's turn rate the aim leads by, so it looks into a bend
    float bendLeadMax = 0;      // degrees, the most it leads by
    float collisionRadius = 0;  // m kept between the camera and any solid; 0 lets it pass through

    void apply(const std::string& text, const std::string& nameForLog);
    static const ChaseCameraSettings& shipped();
};

}  // namespace platform
