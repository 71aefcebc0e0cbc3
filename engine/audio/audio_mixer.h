#pragma once
// Turns the playing sources into stereo sound for the windowed player's audio callback.
//
// Threads: the main thread publishes a snapshot of the playing voices (clip or generator,
// position, gain = volume, pan, pitch, loop) at the end of every frame and whenever a source
// starts or stops; publishing swaps a shared_ptr under a mutex. mix() runs on the audio thread: it
// takes the latest snapshot under the same mutex (a pointer copy, nothing else), then mixes without
// holding it. Each voice keeps its own playback cursor on the audio thread, keyed by the voice id,
// starting from the position published when the voice first appears, so playback is smooth while
// the main thread keeps time on its own. A voice missing from the snapshot falls silent. The
// master volume (AudioListener) is read when mixing.
//
// Call install() once after Engine::boot (AudioSource::play also does it) and mix() from the audio
// callback with the device's rate: interleaved stereo, `frames` frames, overwritten, clamped to -1..1.
#include <cstdint>

namespace engine {

class AudioMixer {
public:
    static void install();
    static void mix(float* stereoOut, int frames, int sampleRate);
    // Builds and publishes the snapshot now (the frame hook does this every frame).
    static void publish();
    // Voices in the latest snapshot.
    static int voiceCount();
    // Drops the snapshot and the audio thread's cursors (a new boot).
    static void reset();
};

}  // namespace engine
