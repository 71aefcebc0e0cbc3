/*
 * Turns a request path into a file under the root in two stages: the text of the path is checked
 * first, then the file system resolves it and the result is compared with the root. A failed step
 * returns its Refusal with an empty path. contentTypeFor is separate and looks only at the file
 * name.
 */
#include "app/backend/served_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>
#include <utility>

namespace stunt::backend {

namespace fs = std::filesystem;

namespace {

bool hasUnsafeSegment(std::string_view relative) {
    std::size_t start = 0;
    // With `<=`, a trailing slash still yields an empty last segment, after which start passes the
    // end. "a/../b" gives "a", then "..", and returns true.
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos) slash = relative.size();
        const std::string_view segment = relative.substr(start, slash - start);
        if (segment == "." || segment == "..") return true;
        start = slash + 1;
    }
    return false;
}

// Compares whole path elements, not characters: /srv/rootevil/x is not inside /srv/root, because
// "rootevil" differs from "root".
bool isInside(const fs::path& root, const fs::path& candidate) {
    auto rootIt = root.begin();
    auto it = candidate.begin();
    for (; rootIt != root.end(); ++rootIt, ++it) {
        if (rootIt->empty()) continue;  // a trailing separator of the root
        if (it == candidate.end() || *it != *rootIt) return false;
    }
    return true;
}

}  // namespace

ServedFile resolveServedFile(const fs::path& root, std::string_view requestPath) {
    if (!requestPath.starts_with('/')) return {Refusal::BadPath, {}};
    const std::string_view relative = requestPath.substr(1);
    if (relative.empty() || relative.starts_with('/') || relative.find('\\') != std::string_view::npos ||
        relative.find('\0') != std::string_view::npos || hasUnsafeSegment(relative))
        return {Refusal::BadPath, {}};

    std::error_code error;
    // canonical() fails for a path that does not exist. It must run before isInside, which only
    // compares names.
    const fs::path resolved = fs::canonical(root / fs::path(relative), error);
    if (error) return {Refusal::NotFound, {}};
    // Symlinks are followed by canonical(): one pointing out of the root lands outside it here.
    if (!isInside(root, resolved)) return {Refusal::OutsideRoot, {}};
    if (!fs::is_regular_file(resolved, error)) return {Refusal::NotFound, {}};
    return {Refusal::None, resolved};
}

std::string contentTypeFor(const fs::path& path) {
    static const std::array<std::pair<std::string_view, std::string_view>, 10> kTypes{{
        {".txt", "text/plain; charset=utf-8"},
        {".xml", "application/xml"},
        {".json", "application/json"},
        {".html", "text/html; charset=utf-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".mp4", "video/mp4"},
    }};
    std::string extension = path.extension().string();
    // Lets ".PNG" match ".png". The unsigned char parameter matters because tolower is undefined
    // for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [ext, type] : kTypes)
        if (ext == extension) return std::string(type);
    return "application/octet-stream";
}

}  // namespace stunt::backend
