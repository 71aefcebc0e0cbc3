#pragma once
// Maps a request path of the demo ad backend to a file inside its root folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace stunt::backend {

enum class Refusal { None, BadPath, OutsideRoot, NotFound };

struct ServedFile {
    Refusal refusal = Refusal::None;
    std::filesystem::path path;  // the resolved regular file when refusal is None
};

// `root` must be canonical. A request path is served only when it is relative to the root once its
// leading "/" is removed, has no "." or ".." segments, backslashes or NULs, and resolves (following
// symlinks) to a regular file that is still inside the root.
ServedFile resolveServedFile(const std::filesystem::path& root, std::string_view requestPath);

// Content type by file extension; application/octet-stream when unknown.
std::string contentTypeFor(const std::filesystem::path& path);

}  // namespace stunt::backend
