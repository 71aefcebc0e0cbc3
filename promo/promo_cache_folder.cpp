/*
 * Keeps the promotion caches within a size budget and above a free-space floor. The first prepare
 * for a folder counts its cache files into `used` and clears old temporary files; after that,
 * writes and removals adjust the total without another scan. One mutex guards the total and is
 * held through each write, so that two threads can't both be admitted to the same remaining room.
 */
#include "promo/promo_cache_folder.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <mutex>
#include <string_view>
#include <system_error>

#include "engine/core/process_state.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "promo/promo_settings.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

std::mutex folderMutex;
std::string preparedFolder;    // guarded by folderMutex
std::uintmax_t used = 0;       // guarded by folderMutex
// With the folder name cleared, the next prepare counts the files afresh.
const engine::OnProcessReset kFolderReset{[] {
    std::lock_guard<std::mutex> lock(folderMutex);
    preparedFolder.clear();
    used = 0;
}};

bool allDigits(std::string_view text) {
    // An empty text is refused, so a name that ends right after ".tmp-" is no leftover.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A missing file counts as 0 bytes, so writing a new file replaces nothing.
    return ec ? 0 : size;
}

// Free bytes for an unprivileged writer on the folder's file system; none when unknown.
std::optional<std::uintmax_t> freeBytes(const std::string& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
    return std::uintmax_t(info.f_bavail) * std::uintmax_t(info.f_frsize);
}

std::string mib(std::uintmax_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", double(bytes) / kMiB);
    return text;
}

// Whether `bytes` more fit; logs why not. Called with folderMutex held.
bool admit(const std::string& path, std::uintmax_t bytes) {
    const auto budget = static_cast<std::uintmax_t>(promoSetting(PromoCacheFolder::kBudgetSetting, PromoCacheFolder::kDefaultBudgetMiB) * kMiB);
    const auto floor = static_cast<std::uintmax_t>(
        promoSetting(PromoCacheFolder::kFreeSpaceFloorSetting, PromoCacheFolder::kDefaultFreeSpaceFloorMiB) * kMiB);
    const std::uintmax_t replaced = sizeOf(path);
    // The file being replaced gives its bytes back. With a budget of 100, 90 used, 20 replaced and
    // 25 new, 90 - 20 + 25 = 95 fits. The min keeps the unsigned difference from wrapping when the
    // file is larger than the total.
    if (used - std::min(used, replaced) + bytes > budget) {
        engine::Log::warning("Promotion cache full: " + path + " not saved (the caches hold " + mib(used) + " of " +
                             mib(budget) + ")");
        return false;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const std::optional<std::uintmax_t> free = freeBytes(folder.empty() ? "." : folder);
    // The floor is compared first, as `*free - floor` would wrap below it. With 60 free and a
    // floor of 50, 10 remain, so 15 bytes are refused. When the free space is unknown, only the
    // budget decides.
    if (free && (*free < floor || *free - floor < bytes)) {
        engine::Log::warning("Promotion cache: " + path + " not saved, the disk would have less than " + mib(floor) +
                             " free (" + mib(*free) + " now)");
        return false;
    }
    return true;
}

template <class Write>
bool writeChecked(const std::string& path, std::size_t size, Write write) {
    // prepare takes folderMutex itself and the mutex is not recursive, so calling it after the
    // lock below would deadlock.
    PromoCacheFolder::prepare();
    std::lock_guard lock(folderMutex);
    if (!admit(path, size)) return false;
    // Read before the write, since afterwards the path has the new size. A failed write leaves the
    // total as it was.
    const std::uintmax_t replaced = sizeOf(path);
    const bool written = write();  // Files logs a failed write
    if (written) used = used - std::min(used, replaced) + size;
    return written;
}

}  // namespace

// These endings decide what prepare counts. A file written under another ending would be in the
// total now but missing from it after the next count.
bool PromoCacheFolder::isCacheFile(const std::string& fileName) {
    return fileName.ends_with(".png") || fileName.ends_with("_gif_.txt");
}

// "a.png.tmp-123" is a leftover: digits follow the mark and "a.png" is a cache file.
// "notes.txt.tmp-123" is not, so prepare leaves it alone.
bool PromoCacheFolder::isLeftover(const std::string& fileName) {
    const std::size_t mark = fileName.rfind(".tmp-");
    if (mark == std::string::npos || !allDigits(std::string_view(fileName).substr(mark + 5))) return false;
    return isCacheFile(fileName.substr(0, mark));
}

void PromoCacheFolder::prepare() {
    const std::string folder = engine::Files::persistentDataPath();
    std::lock_guard lock(folderMutex);
    // An empty folder path is not remembered, so a later call tries again.
    if (folder.empty() || folder == preparedFolder) return;
    preparedFolder = folder;
    used = 0;
    // A temporary file of this process may belong to a write still under way.
    const std::string ours = ".tmp-" + std::to_string(::getpid());
    int removed = 0;
    std::error_code ec;
    // A folder error ends the loop without throwing, and the total then covers just the files seen
    // so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Kept apart from `ec`, which the loop tests, so that trouble with one file doesn't end
        // the scan.
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        if (isCacheFile(name)) {
            used += sizeOf(it->path().string());
        } else if (isLeftover(name) && !name.ends_with(ours) && std::filesystem::remove(it->path(), fileError)) {
            ++removed;
        }
    }
    if (removed > 0)
        engine::Log::info("Promotion cache: removed " + std::to_string(removed) + " temporary file(s) left by an interrupted write");
}

bool PromoCacheFolder::write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return writeChecked(path, bytes.size(), [&] { return engine::Files::writeAllBytes(path, bytes); });
}

bool PromoCacheFolder::writeText(const std::string& path, const std::string& text) {
    return writeChecked(path, text.size(), [&] { return engine::Files::writeAllText(path, text); });
}

bool PromoCacheFolder::remove(const std::string& path) {
    prepare();
    std::lock_guard lock(folderMutex);
    // The size has to be read while the file is still there; a removal that fails leaves the total
    // unchanged.
    const std::uintmax_t size = sizeOf(path);
    if (!engine::Files::remove(path)) return false;
    used -= std::min(used, size);
    return true;
}

// This is the running total, not a new scan: changes made to the files by other means don't show
// in it.
std::uintmax_t PromoCacheFolder::usedBytes() {
    prepare();
    std::lock_guard lock(folderMutex);
    return used;
}
