#pragma once
// The sound device: 44100 Hz stereo float, its callback filled by the engine's mixer. Without a
// usable device the game stays silent (one log line) and nothing else changes.
#include <SDL2/SDL.h>

namespace engine {

class AudioOutput {
public:
    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    // True when some device (possibly the silent dummy driver) is playing.
    bool open();
    void close();
    bool isOpen() const { return device_ != 0; }
    bool isSilent() const { return silent_; }
    int sampleRate() const { return rate_; }

private:
    static void callback(void* self, Uint8* stream, int bytes);
    bool tryOpen();
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    bool silent_ = false;
    bool ownsSubsystem_ = false;
};

}  // namespace engine
