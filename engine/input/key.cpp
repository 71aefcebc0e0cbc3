/*
 * Converts between Key values and their spellings: keyName indexes a table by enum value, while
 * parseKey searches that table and then the aliases.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// Must follow the order of the Key enum, since the index is the key's value: Key::A is 1 and reads
// "A". A key added without its name shifts the later names and leaves a null entry at the end.
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Up", "Down", "Left", "Right",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

// The casts matter because tolower is undefined for negative char values.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

struct Alias {
    const char* name;
    Key key;
};
constexpr Alias kAliases[] = {
    {"Enter", Key::Return},       {"Esc", Key::Escape},         {"UpArrow", Key::Up},
    {"DownArrow", Key::Down},     {"LeftArrow", Key::Left},     {"RightArrow", Key::Right},
    {"Shift", Key::LeftShift},    {"Ctrl", Key::LeftControl},   {"Control", Key::LeftControl},
    {"Alt", Key::LeftAlt},
};

}  // namespace

std::string keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    // Key::Count and values beyond it fall back to "None".
    return i < kNames.size() ? kNames[i] : "None";
}

std::optional<Key> parseKey(std::string_view name) {
    // Starts at 1 so that "None" is rejected as a key name.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (equalsIgnoreCase(name, kNames[i])) return static_cast<Key>(i);
    for (const Alias& a : kAliases)
        if (equalsIgnoreCase(name, a.name)) return a.key;
    return std::nullopt;
}

}  // namespace engine
