/*
 * Carries sound from the scene to the output buffer in two halves that meet only at the pointer
 * `latest`. publish() flattens each enabled source and its one-shots into voices, and mix()
 * renders those voices and sums them. Voice ids tie the halves together: a known id continues from
 * its cursor, a new one starts at the published time. The cursors and scratch buffer are used
 * without a lock, so mix() must not run on two threads at once.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

// The shared pointers keep the clip or generator alive while a snapshot refers to it, even if the
// source has been destroyed or given another sound.
struct Voice {
    unsigned long long id = 0;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<AudioSource::Generator> generator;
    double startSeconds = 0;  // where the audio thread starts when it first sees this id
    float gain = 1;
    float pan = 0;
    float pitch = 1;
    bool loop = false;
};

using Snapshot = std::vector<Voice>;

std::mutex snapshotMutex;
std::shared_ptr<const Snapshot> latest;  // guarded by snapshotMutex

// Audio-thread state: one cursor (in clip frames) per voice id.
struct Cursor {
    unsigned long long id;
    double frame;
};
// Kept between calls so that their storage is reused and mix() seldom has to allocate.
std::vector<Cursor> cursors, nextCursors;
std::vector<float> scratch;

void publishHook() { AudioMixer::publish(); }

// std::function objects can't be compared with each other, so this looks inside each hook for the
// plain function pointer. It works only because install() stores &publishHook itself; wrapped in a
// lambda, it would not be found.
bool hookInstalled() {
    for (const auto& h : Engine::hooks().endFrame)
        if (auto* f = h.target<void (*)()>(); f && *f == &publishHook) return true;
    return false;
}

void addVoice(Snapshot& out, const AudioSource& s, unsigned long long id, std::shared_ptr<const AudioClip> clip,
              double seconds, float volumeScale, bool loop) {
    Voice v;
    v.id = id;
    v.clip = std::move(clip);
    v.startSeconds = seconds;
    // A muted voice is still published with gain 0, so its cursor keeps moving and unmuting
    // resumes at the right place. Volume 0.8 with scale 2 is limited to 1.
    v.gain = s.mute ? 0.0f : std::clamp(s.volume * volumeScale, 0.0f, 1.0f);
    v.pan = std::clamp(s.panStereo, -1.0f, 1.0f);
    v.pitch = std::max(0.0f, s.pitch);
    v.loop = loop;
    out.push_back(std::move(v));
}

void mixClip(const Voice& v, double& frame, float* out, int frames, int sampleRate, float left, float right) {
    const std::vector<float>& s = v.clip->samples();
    const double length = static_cast<double>(s.size());
    if (length <= 0) return;
    // Clip frames per output frame. A 22050 Hz clip at pitch 1 on a 44100 Hz device moves 0.5 a
    // frame, and the fraction is filled in by linear interpolation below.
    const double step = static_cast<double>(v.pitch) * v.clip->sampleRate() / sampleRate;
    for (int i = 0; i < frames; ++i) {
        if (frame >= length) {
            // The cursor stays past the end, so later calls add nothing until the voice leaves the
            // snapshot.
            if (!v.loop) return;
            frame = std::fmod(frame, length);
        }
        const auto i0 = static_cast<std::size_t>(frame);
        // The last sample blends into the first when looping, which avoids a jump at the seam;
        // otherwise it blends with itself.
        const std::size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (v.loop ? 0 : i0);
        const float t = static_cast<float>(frame - static_cast<double>(i0));
        const float sample = s[i0] + (s[i1] - s[i0]) * t;
        out[2 * i] += sample * left;
        out[2 * i + 1] += sample * right;
        frame += step;
    }
}

}  // namespace

void AudioMixer::install() {
    if (hookInstalled()) return;
    // A missing hook means a fresh set of engine hooks, so any snapshot left from before is
    // dropped.
    reset();
    Engine::hooks().endFrame.push_back(&publishHook);
}

void AudioMixer::publish() {
    auto snap = std::make_shared<Snapshot>();
    for (const AudioSource* s : AudioSource::enabledSources()) {
        // A generator takes precedence over a clip when a source has both.
        if (s->isPlaying() && s->clip && !s->generator_)
            addVoice(*snap, *s, s->voiceId_, s->clip, s->time_, 1.0f, s->loop);
        else if (s->isPlaying() && s->generator_) {
            addVoice(*snap, *s, s->voiceId_, nullptr, 0, 1.0f, true);
            snap->back().generator = s->generator_;
        }
        // Outside the isPlaying() tests, so one-shots go on sounding while their source is stopped
        // or paused.
        for (const AudioSource::OneShot& o : s->oneShots_) addVoice(*snap, *s, o.voiceId, o.clip, o.time, o.volumeScale, false);
    }
    std::shared_ptr<const Snapshot> old;
    {
        std::lock_guard<std::mutex> lock(snapshotMutex);
        old = std::move(latest);
        latest = std::move(snap);
    }
    // `old` is released here, on the main thread, unless the audio thread still holds it.
}

int AudioMixer::voiceCount() {
    std::lock_guard<std::mutex> lock(snapshotMutex);
    return latest ? static_cast<int>(latest->size()) : 0;
}

void AudioMixer::reset() {
    std::lock_guard<std::mutex> lock(snapshotMutex);
    latest.reset();
}

void AudioMixer::mix(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0) return;
    // Cleared first so that every early return below leaves silence in the buffer.
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    std::shared_ptr<const Snapshot> snap;
    {
        std::lock_guard<std::mutex> lock(snapshotMutex);
        snap = latest;
    }
    if (!snap || sampleRate <= 0 || AudioListener::paused()) return;
    const float master = AudioListener::volume();

    nextCursors.clear();
    for (const Voice& v : *snap) {
        const float gain = v.gain * master;
        // Panning only lowers the opposite side: pan 0.5 gives left 0.5 and right 1, and the
        // centre leaves both at full gain.
        const float left = gain * (v.pan > 0 ? 1.0f - v.pan : 1.0f);
        const float right = gain * (v.pan < 0 ? 1.0f + v.pan : 1.0f);
        if (v.generator) {
            if (scratch.size() < static_cast<std::size_t>(frames)) scratch.resize(static_cast<std::size_t>(frames));
            // Zeroed so that a generator that writes only part of the buffer doesn't replay old
            // samples.
            std::fill(scratch.begin(), scratch.begin() + frames, 0.0f);
            (*v.generator)(scratch.data(), frames, sampleRate);
            for (int i = 0; i < frames; ++i) {
                out[2 * i] += scratch[static_cast<std::size_t>(i)] * left;
                out[2 * i + 1] += scratch[static_cast<std::size_t>(i)] * right;
            }
            continue;
        }
        if (!v.clip) continue;
        auto it = std::find_if(cursors.begin(), cursors.end(), [&](const Cursor& c) { return c.id == v.id; });
        double frame = it != cursors.end() ? it->frame : v.startSeconds * v.clip->sampleRate();
        mixClip(v, frame, out, frames, sampleRate, left, right);
        nextCursors.push_back({v.id, frame});
    }
    // Only clip voices seen in this pass were copied over, so the swap also forgets the cursors of
    // voices that have gone.
    cursors.swap(nextCursors);
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
