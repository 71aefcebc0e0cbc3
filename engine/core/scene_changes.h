#pragma once
// A counter bumped by every change of a transform or a layer, so that a subsystem mirroring the
// scene (the physics world) can skip a full re-sync when nothing moved since its last one.
#include <cstdint>

namespace engine {

struct SceneChanges {
    static std::uint64_t epoch() { return epoch_; }
    static void bump() { ++epoch_; }

private:
    static inline std::uint64_t epoch_ = 0;
};

}  // namespace engine
