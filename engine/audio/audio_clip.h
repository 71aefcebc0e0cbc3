#pragma once
// A mono sound in memory: float samples in -1..1 at a sample rate. Clips are shared and never
// change after creation, so the audio thread may read them while the game runs.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    int frames() const { return static_cast<int>(samples_.size()); }
    float length() const;  // seconds

    // Procedural sounds: a sine tone with short fades so it does not click at its ends.
    static std::shared_ptr<AudioClip> tone(const std::string& name, float frequency, float seconds,
                                           float amplitude = 0.5f, int sampleRate = 44100);
    static std::shared_ptr<AudioClip> makeBeep(float frequency = 880.0f, float seconds = 0.15f);
    static std::shared_ptr<AudioClip> makeClick();  // 20 ms percussive tick (UI buttons)
    static std::shared_ptr<AudioClip> makeCoin();   // two rising notes, about 0.3 s
    static std::shared_ptr<AudioClip> makeSilence(float seconds, int sampleRate = 44100);

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
};

}  // namespace engine
