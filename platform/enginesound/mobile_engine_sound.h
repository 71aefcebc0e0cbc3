#pragma once
// The lighter engine sound for slow phones: fewer harmonics and no noise layer.
#include <cstdint>

#include "platform/enginesound/engine_sound_base.h"

namespace platform {

class MobileEngineSound : public EngineSoundBase {
public:
    static EngineSynth::Voicing voicing();
    explicit MobileEngineSound(std::uint32_t seed = 1);
};

}  // namespace platform
