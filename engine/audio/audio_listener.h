#pragma once
// The ear of the scene. Its static settings apply to all sound: the master volume (multiplied
// into every voice by the mixer) and a global pause (sources stop advancing, the mixer outputs
// silence). Both are safe to read from the audio thread. Scenes may add the component to their
// camera; it carries no state of its own.
#include <atomic>

#include "engine/core/component.h"
#include "engine/core/process_state.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener() { setTicks(0); }

    static float volume() { return volume_.load(std::memory_order_relaxed); }
    static void setVolume(float v) { volume_.store(v < 0 ? 0 : v > 1 ? 1 : v, std::memory_order_relaxed); }
    static bool paused() { return paused_.load(std::memory_order_relaxed); }
    static void setPaused(bool p) { paused_.store(p, std::memory_order_relaxed); }

private:
    static inline std::atomic<float> volume_{1.0f};
    static inline std::atomic<bool> paused_{false};
    static inline const KeepsInitialValues initialValues_{volume_, paused_};
};

}  // namespace engine
