// A GIF cache entry as a damaged or hostile disk may hold it: the input is split into an info file
// (its first two bytes give the length) and two frame files (the rest, halved). Loading it never
// crashes, never allocates beyond what the info file's bounds allow, and a GIF that loads has
// frames of exactly the size its info file gives.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/files.h"
#include "engine/io/log.h"
#include "promo/my_gifs.h"

namespace {

constexpr const char* kPackage = "com.rampriders.fuzzed";
std::string folder;

// Plain writes: the cache's own atomic writes sync every file, far too slow for fuzzing.
void put(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One fixed folder, reused by every run (libFuzzer's time limit ends the process without exit
    // handlers), in memory where there is a tmpfs: three files are rewritten per input.
    const bool shm = std::filesystem::is_directory("/dev/shm");
    folder = (shm ? std::string("/dev/shm") : std::filesystem::temp_directory_path().string()) + "/stunt-fuzz-gif-cache";
    std::filesystem::create_directories(folder);
    engine::Files::setPersistentDataPath(folder);
    engine::Log::setConsole(false);  // every refused input logs a line
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t infoSize = std::min<std::size_t>(size - 2, data[0] | std::size_t{data[1]} << 8);
    const std::uint8_t* rest = data + 2 + infoSize;
    const std::size_t restSize = size - 2 - infoSize;
    const std::string base = *MyGifManager::cacheBase(std::string(kPackage));
    put(MyGifManager::infoFile(base), data + 2, infoSize);
    put(MyGifManager::frameFile(base, 0), rest, restSize / 2);
    put(MyGifManager::frameFile(base, 1), rest + restSize / 2, restSize - restSize / 2);

    MyGifs gifs;
    const auto gif = gifs.Get(kPackage);  // the whole cache-read path, without the engine's frame loop
    if (gif) {
        if (gif->MyGif.empty() || gif->MyGif.size() > 2) std::abort();
        for (const platform::GifFrame& frame : gif->MyGif)
            if (frame.texture->width() != gif->Width || frame.texture->height() != gif->Height) std::abort();
    }
    return 0;
}
