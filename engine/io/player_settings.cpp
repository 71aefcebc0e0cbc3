/*
 * Keeps one process-wide table of text settings, filled from "key = value" text or one pair at a
 * time. Loading splits the text into lines and passes what parses to set(), so the last value
 * given for a key wins. Values stay text until getBool() interprets them.
 */
#include "engine/io/player_settings.h"

#include <mutex>
#include <string_view>

#include "engine/core/process_state.h"
#include "engine/io/files.h"
#include "engine/io/log.h"

namespace engine {
namespace {

struct SettingsState {
    std::mutex mutex;
    std::map<std::string, std::string> values;
};

SettingsState& state() {
    // Allocated once and never freed, so code running during static destruction can still use it.
    static SettingsState* s = new SettingsState;
    return *s;
}
// Every value came from a boot (the settings file, --set) or a test: none outlives the engine.
const OnProcessReset kSettingsReset{[] {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().values.clear();
}};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The result points into the caller's characters and is valid only as long as they are.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace

// An unreadable file leaves the table as it was.
bool PlayerSettings::loadFile(const std::string& path) {
    std::optional<std::string> text = Files::readAllText(path);
    if (!text) return false;
    loadText(*text);
    return true;
}

// Only the first '=' splits a line: "a = b = c" stores "b = c" under "a", and "a =" stores an
// empty value.
void PlayerSettings::loadText(const std::string& text) {
    std::string_view rest = text;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);  // UTF-8 byte-order mark
    int lineNumber = 0;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Counted before blank lines and comments are skipped, so the warning gives the line's
        // real position in the text.
        ++lineNumber;
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        size_t eq = line.find('=');
        std::string_view key = trim(line.substr(0, eq));
        // Without '=' the key above is the whole line, so an empty key alone would not catch it.
        if (eq == std::string_view::npos || key.empty()) {
            Log::warning("Player settings line " + std::to_string(lineNumber) + " is not \"key = value\": " +
                         std::string(line));
            continue;
        }
        set(std::string(key), std::string(trim(line.substr(eq + 1))));
    }
}

void PlayerSettings::set(const std::string& key, const std::string& value) {
    SettingsState& s = state();
    std::lock_guard lock(s.mutex);
    s.values[std::string(trim(key))] = std::string(trim(value));
}

// A key stored with an empty value returns that empty text, not the default.
std::string PlayerSettings::get(const std::string& key, const std::string& defaultValue) {
    SettingsState& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    return it == s.values.end() ? defaultValue : it->second;
}

// "ON" gives true; "2" or an empty value gives the default with a warning, a missing key the
// default silently.
bool PlayerSettings::getBool(const std::string& key, bool defaultValue) {
    std::string value;
    {
        // The lock ends with this block: the mutex is not recursive, and a log listener reading a
        // setting during the warning below would otherwise deadlock.
        SettingsState& s = state();
        std::lock_guard lock(s.mutex);
        auto it = s.values.find(key);
        if (it == s.values.end()) return defaultValue;
        value = it->second;
    }
    for (std::string_view yes : {"1", "true", "yes", "on"})
        if (equalsIgnoreCase(value, yes)) return true;
    for (std::string_view no : {"0", "false", "no", "off"})
        if (equalsIgnoreCase(value, no)) return false;
    Log::warning("Player setting " + key + " = \"" + value + "\" is not a yes/no value");
    return defaultValue;
}

bool PlayerSettings::has(const std::string& key) {
    SettingsState& s = state();
    std::lock_guard lock(s.mutex);
    return s.values.count(key) != 0;
}

const std::map<std::string, std::string>& PlayerSettings::all() { return state().values; }

void PlayerSettings::clear() {
    SettingsState& s = state();
    std::lock_guard lock(s.mutex);
    s.values.clear();
}

}  // namespace engine
