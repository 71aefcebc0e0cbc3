#include "promo/promo_cache_folder.h"

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>

#include "engine/io/files.h"
#include "engine/io/log.h"

namespace {

std::mutex folderMutex;
std::string preparedFolder;  // guarded by folderMutex

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool PromoCacheFolder::isLeftover(const std::string& fileName) {
    const std::size_t mark = fileName.rfind(".tmp-");
    if (mark == std::string::npos || !allDigits(std::string_view(fileName).substr(mark + 5))) return false;
    const std::string_view target = std::string_view(fileName).substr(0, mark);
    // Only files the promotion caches write: pictures and GIF frames (".png"), GIF info files.
    return target.ends_with(".png") || target.ends_with("_gif_.txt");
}

void PromoCacheFolder::prepare() {
    const std::string folder = engine::Files::persistentDataPath();
    std::lock_guard lock(folderMutex);
    if (folder.empty() || folder == preparedFolder) return;
    preparedFolder = folder;
    // A temporary file of this process may belong to a write still under way.
    const std::string ours = ".tmp-" + std::to_string(::getpid());
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isLeftover(name) || name.ends_with(ours)) continue;
        std::error_code removeError;
        if (it->is_regular_file(removeError) && std::filesystem::remove(it->path(), removeError)) ++removed;
    }
    if (removed > 0)
        engine::Log::info("Promotion cache: removed " + std::to_string(removed) + " temporary file(s) left by an interrupted write");
}
