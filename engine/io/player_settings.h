#pragma once
// Build settings of the player: a "key = value" file in the assets folder ("player-settings.ini"),
// overridable per run with --set key=value. Lines starting with '#' are comments.
#include <map>
#include <string>

namespace engine {

class PlayerSettings {
public:
    static bool loadFile(const std::string& path);  // merges; returns false when unreadable
    static void loadText(const std::string& text);
    static void set(const std::string& key, const std::string& value);
    static std::string get(const std::string& key, const std::string& defaultValue = "");
    static bool getBool(const std::string& key, bool defaultValue = false);
    static bool has(const std::string& key);
    static const std::map<std::string, std::string>& all();
    static void clear();
};

}  // namespace engine
