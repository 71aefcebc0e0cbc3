#pragma once
// Keyboard keys and their names (as the input script and key bindings spell them).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Up, Down, Left, Right,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count,
};

// "A".."Z", "0".."9", "Up", "Down", "Left", "Right", "Space", "Return", "Escape", "Backspace",
// "Tab", "Delete", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
// "RightAlt", "F1".."F12". Parsing ignores case and also takes "Enter", "Esc", "UpArrow" style
// arrow names and "Shift" (LeftShift).
std::string keyName(Key key);
std::optional<Key> parseKey(std::string_view name);

}  // namespace engine
