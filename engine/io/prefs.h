#pragma once
// The persistent key-value settings store, backed by SQLite in the persistent-data folder.
// Every write is committed to the kernel before the call returns (a killed process loses
// nothing); save() at the end of each frame has the frame's writes flushed to the disk off the
// calling thread, one frame in flight at most, so a power cut loses at most the last frame's
// writes. A change the disk refuses (full, failing) stays in memory and is written again every
// few seconds (save()) and at close. A read of a key stored with another type returns the read's
// default.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Prefs {
public:
    // Opens (creating when needed) the store file. A file that cannot be written (read-only, or in
    // a read-only folder) is read, and changes stay in memory. A damaged file (SQLite reports
    // corruption or a failed integrity check) is moved aside (renamed with a ".corrupt-<n>" suffix)
    // with an error log line, and the store starts empty; any other failure leaves the file alone.
    // A file that cannot be opened for writing for any other reason (a full or failing disk) is
    // read when it can be, and opened again every few seconds and at close, so that the changes
    // kept meanwhile land once it works; the log then says once "Prefs: progress will be saved
    // when there is space". Returns whether the file's content was read.
    // Without open() the store lives in memory only.
    static bool open(const std::string& databasePath);
    // Writes what is unsaved (a last try) and closes; the clock goes back to the steady clock.
    static void close();
    // The seconds the retries are timed with (the engine passes its unscaled time; tests a
    // manual clock). Unset: the steady clock.
    static void setClock(std::function<double()> seconds);

    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);
    static int getInt(const std::string& key, int defaultValue = 0);
    static float getFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string getString(const std::string& key, const std::string& defaultValue = "");
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    // Called by the engine at the end of every frame: retries unsaved changes now and then, waits
    // for the previous frame's flush if it has not finished, and asks for this frame's.
    static void save();
    // The file cannot take changes now (full or failing disk) and will be written once it can;
    // false for a read-only file, whose changes are never saved.
    static bool waitingForSpace();
    // Frames whose writes are committed but not yet flushed to the disk (0 or 1).
    static int unflushedFrames();

    enum class Type { Int, Float, String };
    struct Entry {
        std::string key;
        Type type;
        int intValue;
        float floatValue;
        std::string stringValue;
    };
    // Every stored key in key order (for --dump-state).
    static std::vector<Entry> all();
};

}  // namespace engine
