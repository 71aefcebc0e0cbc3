#pragma once
// The persistent-data folder as the promotion caches (icons, full-screen pictures, GIF frames and
// their info files) use it. Every cache file is written and removed through here, so that
//  - the first use in a run removes what a killed run left of our atomic writes ("<file>.tmp-<pid>");
//  - the caches together stay within a size budget, and never fill the disk below a free-space
//    floor: the player's progress lives in the same folder and must always find room.
// Safe from any thread (the GIF cache writes from its worker).
#include <cstdint>
#include <string>
#include <vector>

class PromoCacheFolder {
public:
    // Player settings, in MiB.
    static constexpr const char* kBudgetSetting = "promo_cache_budget_mb";
    static constexpr const char* kFreeSpaceFloorSetting = "promo_cache_free_space_floor_mb";
    static constexpr double kDefaultBudgetMiB = 48;
    static constexpr double kDefaultFreeSpaceFloorMiB = 16;

    // Once per persistent-data folder and process: removes leftovers and counts what the caches hold.
    static void prepare();
    // Writes `bytes` atomically to `path` when the budget and the floor allow; false (logged) when not.
    static bool write(const std::string& path, const std::vector<std::uint8_t>& bytes);
    static bool writeText(const std::string& path, const std::string& text);
    static bool remove(const std::string& path);
    // Bytes the promotion cache files take, as counted by this process.
    static std::uintmax_t usedBytes();

    // Whether `fileName` (no folder) is a promotion cache file, or a temporary file of one.
    static bool isCacheFile(const std::string& fileName);
    static bool isLeftover(const std::string& fileName);
};
