/*
 * Tests whether a path exists and loads a whole regular file into memory. Filesystem queries use
 * the error_code overloads, so their failures become false or a message in Result::error instead
 * of an exception.
 */
#include "engine/net/local_file_reader.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

bool LocalFileReader::exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

LocalFileReader::Result LocalFileReader::read(const std::string& path, std::size_t maxBytes)
{
    Result result;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (path.empty() || ec || !std::filesystem::exists(status)) {
        result.error = "file not found: " + path;
        return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
        result.error = "not a regular file: " + path;
        return result;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        result.error = "cannot read file: " + path;
        return result;
    }
    // Checked before the buffer is allocated; a file of exactly maxBytes is still accepted.
    if (size > maxBytes) {
        result.error = "response too large";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    result.bytes.resize(static_cast<std::size_t>(size));
    // If the file shrank after its size was taken, the read comes up short and the partly filled
    // buffer is dropped. An empty file succeeds with no bytes.
    if (!in || !in.read(reinterpret_cast<char*>(result.bytes.data()), static_cast<std::streamsize>(size))) {
        result.bytes.clear();
        result.error = "cannot read file: " + path;
    }
    return result;
}

}  // namespace engine
