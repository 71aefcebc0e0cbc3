#pragma once
// The fixed viewing angles of the chase camera and the orbit input each one gives.
#include "engine/core/math.h"

enum class CamAngles { FrontLeft = 0, FrontRight = 1, BackLeft = 2, BackRight = 3 };

inline constexpr int kCamAngleCount = 4;

// How the HUD names each angle.
inline const char* camAngleName(CamAngles angle) {
    switch (angle) {
        case CamAngles::FrontLeft: return "front left";
        case CamAngles::FrontRight: return "front right";
        case CamAngles::BackLeft: return "back left";
        case CamAngles::BackRight: return "back right";
    }
    return "front left";
}

inline engine::Vec2 orbitInputFor(CamAngles angle) {
    switch (angle) {
        case CamAngles::FrontLeft: return {1, 1};
        case CamAngles::FrontRight: return {-1, 1};
        case CamAngles::BackLeft: return {-1, -1};
        case CamAngles::BackRight: return {1, -1};
    }
    return {1, 1};
}
