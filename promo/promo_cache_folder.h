#pragma once
// The persistent-data folder as the promotion caches (icons, full-screen pictures, GIF frames and
// their info files) use it. Every cache calls `prepare()` before it touches a file, so that the
// first use in a run removes what a killed run left of our atomic writes ("<file>.tmp-<pid>").
#include <string>

class PromoCacheFolder {
public:
    // Once per persistent-data folder and process; safe from any thread.
    static void prepare();
    // Whether `fileName` (no folder) is a temporary file of a promotion cache file.
    static bool isLeftover(const std::string& fileName);
};
