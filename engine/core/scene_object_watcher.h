#pragma once
// Told when its scene object's world pose or layer may have changed: a move, rotation or scale of
// the object or of any ancestor, a new parent, a new layer. A subsystem mirroring the scene (the
// physics world) watches the objects it mirrors and re-syncs only those, however much else moves.

namespace engine {

enum class SceneObjectChange { Pose, Layer };

class SceneObjectWatcher {
public:
    // Must not add or remove watchers.
    virtual void sceneObjectChanged(SceneObjectChange change) = 0;

protected:
    ~SceneObjectWatcher() = default;
};

}  // namespace engine
