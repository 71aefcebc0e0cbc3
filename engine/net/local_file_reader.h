#pragma once
// Reads a whole file for a file:// web request, with the same size cap as a download.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class LocalFileReader {
public:
    struct Result {
        std::vector<std::uint8_t> bytes;
        std::string error;  // empty on success
    };
    static Result read(const std::string& path, std::size_t maxBytes);
    static bool exists(const std::string& path);
};

}  // namespace engine
