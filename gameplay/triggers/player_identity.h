#pragma once
// How course objects recognise the player's car: by the layer of the touching object's root, or by
// the "Player" tag on the touching object.
#include "engine/core/scene_object.h"

inline constexpr int kPlayerLayer = 9;
inline constexpr const char* kPlayerTag = "Player";

inline bool rootIsOnPlayerLayer(engine::SceneObject& object) {
    engine::SceneObject* root = object.root();
    return root && root->layer() == kPlayerLayer;
}

inline bool isTaggedPlayer(const engine::SceneObject& object) { return object.compareTag(kPlayerTag); }
