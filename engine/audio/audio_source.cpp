/*
 * Keeps the playback time of each source on the main thread and tells the mixer when the set of
 * sounds changes. Enabled sources sit in a registry that the mixer walks. Control calls update the
 * state, take a new voice id if the mixer must jump to another position, and end in changed(),
 * while update() moves the time each frame.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/time.h"

namespace engine {

namespace {
std::vector<AudioSource*>& registry() {
    static std::vector<AudioSource*> all;
    return all;
}
// Shared by sources and one-shots, so no two voices have the same id. It is incremented before
// use, so 0 is never handed out.
unsigned long long nextVoiceId = 0;
}  // namespace

AudioSource::AudioSource() { setTicks(kTickUpdate); }

AudioSource::AudioSource(std::shared_ptr<AudioClip> c) : AudioSource() { clip = std::move(c); }

AudioSource::~AudioSource() { std::erase(registry(), this); }

const std::vector<AudioSource*>& AudioSource::enabledSources() { return registry(); }

void AudioSource::onEnable() {
    if (std::find(registry().begin(), registry().end(), this) == registry().end()) registry().push_back(this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
    oneShots_.clear();
    std::erase(registry(), this);
    // Published again after leaving the registry, because stop() may have published while the
    // one-shots were still listed, or returned early.
    changed();
}

void AudioSource::play() {
    // Counts every call, even when there is no clip or generator to play.
    ++playCount_;
    time_ = 0;
    paused_ = false;
    playing_ = clip != nullptr || generator_ != nullptr;
    voiceId_ = ++nextVoiceId;
    changed();
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = paused_ = false;
    time_ = 0;
    changed();
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    changed();
}

void AudioSource::unPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    voiceId_ = ++nextVoiceId;  // the mixer picks up again from the current time
    changed();
}

void AudioSource::setTime(float seconds) {
    time_ = std::max(0.0f, seconds);
    // Limited to the clip's end; from there the next advance while playing ends the clip or wraps
    // it.
    if (clip) time_ = std::min(time_, static_cast<double>(clip->length()));
    voiceId_ = ++nextVoiceId;
    changed();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c) return;
    oneShots_.push_back({std::move(c), volumeScale, 0.0, ++nextVoiceId});
    changed();
}

void AudioSource::setGenerator(Generator generator) {
    generator_ = generator ? std::make_shared<Generator>(std::move(generator)) : nullptr;
    voiceId_ = ++nextVoiceId;
    changed();
}

void AudioSource::update() {
    // Unscaled time keeps sounds in step when the game is slowed or stopped.
    if (!AudioListener::paused()) advance(Time::unscaledDeltaTime());
}

void AudioSource::advance(float seconds) {
    const double step = static_cast<double>(seconds) * std::max(0.0f, pitch);
    bool ended = false;
    if (isPlaying() && clip) {
        time_ += step;
        const double length = clip->length();
        if (time_ >= length) {
            // Wrapping keeps the overshoot: 0.95 s plus 0.1 s in a 1 s clip continues at 0.05 s.
            // An empty clip ends even when looping, since fmod by 0 gives NaN.
            if (loop && length > 0) {
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0;
                ended = true;
            }
        }
    } else if (isPlaying()) {
        time_ += step;  // a generator stream runs until stopped
    }
    const std::size_t before = oneShots_.size();
    for (OneShot& s : oneShots_) s.time += step;
    // The clip can be used unchecked because playOneShot() refuses null.
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length(); });
    if (ended || oneShots_.size() != before) changed();
}

void AudioSource::changed() {
    // Must come before publish(), since a first install clears the snapshot.
    AudioMixer::install();
    AudioMixer::publish();
}

}  // namespace engine
