/*
 * Opens an SDL audio device and lets SDL pull sound from AudioMixer. open() installs the mixer and
 * tries the normal device. If that fails, it switches SDL to the dummy driver and tries again, so
 * the callback still runs. close() undoes whatever was opened and may be called twice.
 */
#include "engine/window/audio_output.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/io/log.h"

namespace engine {

AudioOutput::~AudioOutput() { close(); }

// SDL calls this on its own audio thread. A stereo float frame takes 8 bytes, so a request for
// 8192 bytes mixes 1024 frames. The thread's buffer keeps its capacity between calls.
void AudioOutput::callback(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<AudioOutput*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    thread_local std::vector<float> buffer;
    buffer.resize(static_cast<std::size_t>(frames) * 2);
    AudioMixer::mix(buffer.data(), frames, out->rate_);
    std::memcpy(stream, buffer.data(), static_cast<std::size_t>(frames) * 2 * sizeof(float));
}

bool AudioOutput::tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    ownsSubsystem_ = true;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // no changes allowed: SDL converts
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    // SDL opens devices paused, so rate_ is set before the callback first reads it.
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool AudioOutput::open() {
    if (device_) return true;
    AudioMixer::install();
    if (tryOpen()) return true;
    Log::warning(std::string("Audio: no output device (") + SDL_GetError() + "); sound is silent");
    // The dummy driver keeps the mixer running on time, so sound state stays the same as with a device.
    silent_ = true;
    // SDL picks its driver when the audio subsystem starts, so this must come before the second
    // tryOpen(). It changes the environment of the whole process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return tryOpen();
}

void AudioOutput::close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
}

}  // namespace engine
