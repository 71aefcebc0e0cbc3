#pragma once
// Keyboard and controller focus for a canvas: a gold frame drawn over the focused control.
#include <string>
#include <vector>

namespace engine {
class Canvas;
class SceneObject;
}
class KeyboardMenu;

// Call after the canvas' other content, so the frame is drawn over it.
KeyboardMenu* addKeyboardFocus(engine::Canvas& canvas, std::vector<std::string> backButtons,
                               engine::SceneObject* skip = nullptr);
