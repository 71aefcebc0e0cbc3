/*
 * Answers whether a package id is installed by looking it up in a text list in the persistent data
 * folder. Nothing is kept between queries: each one goes through installedPackages and parseList
 * again, so an edited list counts from the next call.
 */
#include "platform/android/package_manager.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>

#include "engine/io/files.h"
#include "engine/io/log.h"

namespace platform {

namespace {

// Counting '\r' as blank lets a list with Windows line ends match too.
std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string> parseList(std::string_view text) {
    std::vector<std::string> ids;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // On the last line end is npos, and end + 1 would wrap to 0 and hand back the same text
        // for ever; the empty view ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.front() != '#') ids.emplace_back(line);
    }
    return ids;
}

}  // namespace

std::string PackageManager::installedPackagesFilePath() {
    const std::string& folder = engine::Files::persistentDataPath();
    return folder.empty() ? std::string() : folder + "/installed-packages.txt";
}

std::vector<std::string> PackageManager::installedPackages() {
    const std::string path = installedPackagesFilePath();
    if (path.empty() || !engine::Files::exists(path)) return {};
    std::optional<std::string> text = engine::Files::readAllText(path);
    if (!text) {
        engine::Log::warning("Could not read " + path + "; no app counts as installed");
        return {};
    }
    return parseList(*text);
}

bool PackageManager::getPackageInfo(const std::string& packageId, int /*flags*/) {
    try {
        if (packageId.empty()) return false;
        const std::vector<std::string> ids = installedPackages();
        // The whole id must match, including case.
        return std::find(ids.begin(), ids.end(), packageId) != ids.end();
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("Package query failed: ") + e.what());
        return false;
    }
}

}  // namespace platform
