#pragma once
// Files and folders: shipped read-only streaming assets, the per-install persistent-data folder,
// whole-file reads and atomic whole-file writes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    static void setStreamingAssetsPath(const std::string& path);
    static void setPersistentDataPath(const std::string& path);  // created when missing
    static const std::string& streamingAssetsPath();
    static const std::string& persistentDataPath();
    // Default persistent-data folder: $XDG_DATA_HOME (or ~/.local/share) + "/stunt-game".
    static std::string defaultPersistentDataPath();
    // Makes `path` a folder when it is missing; returns why it cannot be one (a file in the way, a
    // folder that cannot be created), or nothing when it is one. Logs nothing.
    static std::optional<std::string> folderProblem(const std::string& path);

    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    static bool createDirectories(const std::string& path);
    static bool remove(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> readAllBytes(const std::string& path);
    static std::optional<std::string> readAllText(const std::string& path);
    // Writes to "<path>.tmp-<pid>", flushes, then renames over `path`: a reader sees the old or the
    // new content, never a part. Returns false (and logs an error) on failure; the old file stays.
    static bool writeAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
    static bool writeAllText(const std::string& path, const std::string& text);
    static bool appendText(const std::string& path, const std::string& text);
    // Removes what killed runs left of atomic writes in `folder` ("<name>.tmp-<pid>" of a process
    // no longer running), whatever file they were writing; returns how many.
    static int removeLeftoverWrites(const std::string& folder);
};

}  // namespace engine
