#pragma once
namespace engine {
class SceneObject;
}
// Every button under `root` plays the click sound when clicked (one audio source on `root`).
void addClickSound(engine::SceneObject& root);
