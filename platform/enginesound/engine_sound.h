#pragma once
// The full engine sound: rich harmonics and an exhaust noise layer.
#include <cstdint>

#include "platform/enginesound/engine_sound_base.h"

namespace platform {

class EngineSound : public EngineSoundBase {
public:
    static EngineSynth::Voicing voicing();
    explicit EngineSound(std::uint32_t seed = 1);
};

}  // namespace platform
