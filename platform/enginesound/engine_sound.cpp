/*
 * Gives EngineSoundBase one fixed voicing; only the seed varies between instances.
 */
#include "platform/enginesound/engine_sound.h"

namespace platform {

EngineSynth::Voicing EngineSound::voicing() { return {12, true}; }

EngineSound::EngineSound(std::uint32_t seed) : EngineSoundBase(voicing(), seed) {}

}  // namespace platform
