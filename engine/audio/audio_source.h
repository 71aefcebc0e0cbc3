#pragma once
// A sound player on a scene object. Headless, a source only keeps time: a playing source advances
// by unscaled frame time x pitch each frame, and a non-looping one stops when its clip's length
// has elapsed. The mixer (audio_mixer.h) turns the playing sources into sound in the windowed
// player.
//
// playOnAwake sources start playing every time they are enabled; disabling a source stops it.
// A source with a generator instead of a clip plays a stream (an engine sound) until stopped; the
// generator is called ON THE AUDIO THREAD with a mono buffer to fill, so it must only read state
// that is safe to read from there (atomics, or its own copy).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    using Generator = std::function<void(float* mono, int frames, int sampleRate)>;

    AudioSource();
    explicit AudioSource(std::shared_ptr<AudioClip> clip);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate; <= 0 holds the sound still
    float panStereo = 0;  // -1 left .. 1 right
    bool loop = false;
    bool mute = false;    // keeps playing silently
    bool playOnAwake = false;

    void play();   // from the start (also restarts a playing or paused source)
    void stop();
    void pause();
    void unPause();
    // Plays `clip` once on top of whatever this source plays, at volume x volumeScale.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    int playCount() const { return playCount_; }
    float time() const { return static_cast<float>(time_); }  // seconds into the clip
    void setTime(float seconds);
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

    void setGenerator(Generator generator);
    bool hasGenerator() const { return generator_ != nullptr; }

    // Every enabled source, for the mixer.
    static const std::vector<AudioSource*>& enabledSources();

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    friend class AudioMixer;
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        double time;
        unsigned long long voiceId;
    };
    void advance(float seconds);
    void changed();

    bool playing_ = false;
    bool paused_ = false;
    int playCount_ = 0;
    double time_ = 0;
    unsigned long long voiceId_ = 0;  // new for every start, so the mixer restarts its cursor
    std::shared_ptr<Generator> generator_;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
