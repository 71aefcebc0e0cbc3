/*
 * Hands the shared base a five-harmonic voice without noise, plus the seed.
 */
#include "platform/enginesound/mobile_engine_sound.h"

namespace platform {

EngineSynth::Voicing MobileEngineSound::voicing() { return {5, false}; }

MobileEngineSound::MobileEngineSound(std::uint32_t seed) : EngineSoundBase(voicing(), seed) {}

}  // namespace platform
