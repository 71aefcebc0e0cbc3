/*
 * Keeps the decoded promo GIFs in memory within a budget of pixel bytes and loads cached ones back
 * from disk. A lookup tries the list in memory first. On a miss the info file is parsed and
 * checked, the pixel bytes it claims are held against what the budget leaves, and after that the
 * frame files are read and decoded one by one. A fresh download and a cache load both end in
 * AddGif, which tests the budget again on the real pixel sizes. The cache readers are static and
 * share no state, while the lookups and sums work on allGifs without a lock.
 */
#include "promo/my_gifs.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <string_view>
#include <utility>

#include "engine/image/texture.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "promo/promo_settings.h"

using engine::Files;
using engine::Log;
using ZebAdSdk::NString;

namespace {

// from_chars skips no blanks and ignores the locale, and the end check refuses leftovers: "12"
// gives 12, while "12 ", "12\r" and an empty line fail. On failure `value` is left as it was.
template <class T>
bool parseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && at == end;
}

// The views point into `text`, which must outlive them. A text with n line feeds gives n + 1
// lines, so "a\n" gives "a" and an empty line, and an empty text gives one empty line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t feed = text.find('\n', start);
        lines.push_back(text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start));
        if (feed == std::string_view::npos) return lines;
        start = feed + 1;
    }
}

// Width and height from a PNG's IHDR chunk; none when the bytes do not start like a PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // 24 bytes are the 16 compared here plus the two 4-byte words read below. The size test comes
    // first so that neither step reads past the end.
    if (bytes.size() < 24 || !std::equal(std::begin(kStart), std::end(kStart), bytes.begin())) return std::nullopt;
    // Big-endian, as PNG stores its numbers: 00 00 01 40 gives 320. The casts come before the
    // shifts because a plain byte becomes a signed int, which a high byte shifted by 24 would
    // overflow.
    auto word = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
               std::uint32_t(bytes[at + 3]);
    };
    return std::pair{word(16), word(20)};
}

}  // namespace

std::shared_ptr<MyGifManager> MyGifs::AddGif(const std::string& name, int id, std::vector<platform::GifFrame> frames,
                                             int loopcount, int width, int height) {
    // Measured before the frames are moved away. A refused GIF is not built, so it writes no cache
    // files either.
    if (!fitsInMemory(name, frameBytes(frames))) return nullptr;
    auto gif = std::make_shared<MyGifManager>(name, id, std::move(frames), loopcount, width, height);
    allGifs.push_back(gif);
    return gif;
}

std::shared_ptr<MyGifManager> MyGifs::find(const std::string& name) const {
    for (const auto& gif : allGifs)
        if (gif->Name == name) return gif;
    return nullptr;
}

// Frames without a texture count as 0 bytes.
std::size_t MyGifs::frameBytes(const std::vector<platform::GifFrame>& frames) {
    std::size_t bytes = 0;
    for (const platform::GifFrame& frame : frames)
        if (frame.texture) bytes += frame.texture->pixels().size();
    return bytes;
}

// Summed anew on each call, so there is no running total to keep in step with allGifs.
std::size_t MyGifs::heldBytes() const {
    std::size_t bytes = 0;
    for (const auto& gif : allGifs) bytes += frameBytes(gif->MyGif);
    return bytes;
}

namespace {
constexpr double kMiB = 1024.0 * 1024.0;
}  // namespace

std::size_t MyGifs::memoryBudgetBytes() {
    return static_cast<std::size_t>(promoSetting(kMemoryBudgetSetting, kDefaultMemoryBudgetMiB) * kMiB);
}

std::size_t MyGifs::memoryLeft() const {
    const std::size_t budget = memoryBudgetBytes(), held = heldBytes();
    // The comparison guards the unsigned subtraction, which would wrap to a huge allowance if more
    // were held than the budget gives.
    return held < budget ? budget - held : 0;
}

bool MyGifs::fitsInMemory(const std::string& packageId, std::size_t bytes) const {
    if (bytes <= memoryLeft()) return true;
    char text[200];
    std::snprintf(text, sizeof text, "%.1f MiB and the GIFs in memory %.1f MiB", double(bytes) / kMiB, double(heldBytes()) / kMiB);
    logLeftOut(packageId, text);
    return false;
}

// `taken` lands in the middle of the sentence, as in "its frames take 40.0 MiB and the GIFs in
// memory 80.0 MiB of the 96.0 MiB budget".
void MyGifs::logLeftOut(const std::string& packageId, const std::string& taken) const {
    char budget[32];
    std::snprintf(budget, sizeof budget, "%.1f MiB", double(memoryBudgetBytes()) / kMiB);
    Log::warning("GIF of " + packageId + " left out: its frames take " + taken + " of the " + budget + " budget");
}

// True as soon as frame 0 is on disk. As the info file is written last, Get can still return none
// for a GIF that exists here.
bool MyGifs::Exists(const std::string& url) const {
    if (find(url)) return true;
    const NString base = MyGifManager::cacheBase(url);
    return base && Files::exists(MyGifManager::frameFile(*base, 0));
}

std::shared_ptr<MyGifManager> MyGifs::Get(const std::string& url) {
    if (auto gif = find(url)) {
        Log::info("called");
        return gif;
    }
    const NString base = MyGifManager::cacheBase(url);
    // Tested here so that a cache still being written gives a quiet none; readCacheInfo would log
    // an error for it.
    if (!base || !Files::exists(MyGifManager::infoFile(*base))) return nullptr;
    const auto info = readCacheInfo(url);
    // 20 frames of 320x240 claim 20 * 320 * 240 * 4 = 6,144,000 bytes, about 5.9 MiB, and are
    // refused here before a frame file is opened.
    if (!info || !fitsInMemory(url, info->pixelBytes())) return nullptr;
    std::vector<platform::GifFrame> frames;
    // A frame that cannot be read is skipped and the rest still play. Delays are looked up by file
    // index, so the frames after a gap keep their own.
    for (int i = 0; i < info->count; ++i)
        if (auto frame = readCachedFrame(*base, i, *info)) frames.push_back(std::move(*frame));
    if (!hasFrames(url, frames, info->count)) return nullptr;
    return AddGif(info->name, info->id, std::move(frames), info->count, info->width, info->height);
}

std::optional<MyGifs::CacheInfo> MyGifs::readCacheInfo(const std::string& packageId) {
    const NString base = MyGifManager::cacheBase(packageId);
    if (!base) return std::nullopt;
    const std::string path = MyGifManager::infoFile(*base);
    auto fail = [&](const std::string& why) {
        Log::error("GIF cache of " + packageId + " not loaded: " + path + " " + why);
        return std::nullopt;
    };
    // With an error code file_size does not throw. If it fails, `size` means nothing and the read
    // below reports the trouble.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (!sizeError && size > kMaxInfoFileBytes) return fail("is " + std::to_string(size) + " bytes, more than an info file can be");
    const auto text = Files::readAllText(path);
    if (!text) return fail("cannot be read");
    const std::vector<std::string_view> lines = splitLines(*text);
    if (lines.size() < 5) return fail("has fewer than 5 lines");
    CacheInfo info;
    info.name = std::string(lines[0]);
    int* const numbers[] = {&info.id, &info.count, &info.width, &info.height};
    for (std::size_t i = 0; i < 4; ++i)
        if (!parseWhole(lines[i + 1], *numbers[i])) return fail("line " + std::to_string(i + 2) + " is not a number");
    // Bounds on the shape only: whether its frames may come into memory is the memory budget's
    // call (fitsInMemory), made before any frame is read.
    if (info.count < 0 || info.width <= 0 || info.height <= 0) return fail("gives an impossible frame count or size");
    // One frame at the largest side is 4096 * 4096 * 4 bytes = 64 MiB, so with these bounds the
    // product in pixelBytes cannot wrap a 64-bit size_t.
    if (info.count > platform::GifDecoder::kMaxFrames || info.width > kMaxSide || info.height > kMaxSide)
        return fail("asks for " + std::to_string(info.count) + " frames of " + std::to_string(info.width) + "x" +
                    std::to_string(info.height) + ", more than a GIF may decode to");
    // The subtraction cannot wrap, since fewer than 5 lines were refused above. Lines beyond the
    // needed delays are ignored.
    if (lines.size() - 5 < static_cast<std::size_t>(info.count))
        return fail("has " + std::to_string(lines.size() - 5) + " delays for " + std::to_string(info.count) + " frames");
    // Sized after the count has passed its bounds, so a wild count in the file cannot cause a huge
    // allocation.
    info.delays.resize(static_cast<std::size_t>(info.count));
    for (std::size_t i = 0; i < info.delays.size(); ++i)
        if (!parseWhole(lines[i + 5], info.delays[i])) return fail("line " + std::to_string(i + 6) + " is not a number");
    return info;
}

std::optional<platform::GifFrame> MyGifs::readCachedFrame(const std::string& base, int index, const CacheInfo& info) {
    const std::string path = MyGifManager::frameFile(base, index);
    if (!Files::exists(path)) return std::nullopt;
    const auto bytes = Files::readAllBytes(path);
    if (!bytes) return std::nullopt;  // Files has logged why
    // The PNG's own header must give the size the info file gives before any pixel is decoded,
    // and the pixels are then sized by the PNG, never by the info file.
    const std::optional<std::pair<std::uint32_t, std::uint32_t>> size = pngSize(*bytes);
    if (!size || size->first != std::uint32_t(info.width) || size->second != std::uint32_t(info.height)) {
        Log::warning("GIF frame " + path + " left out: it is not a " + std::to_string(info.width) + "x" +
                     std::to_string(info.height) + " PNG picture as its info file says");
        return std::nullopt;
    }
    auto texture = std::make_shared<engine::Texture>();
    texture->name = path;
    texture->filterMode = engine::FilterMode::Point;  // drawn like the frames decoded from the GIF
    texture->wrapMode = engine::WrapMode::Clamp;
    if (!texture->loadImage(*bytes)) return std::nullopt;  // logged with the file's name
    // `index` must be below info.count, else at() throws.
    return platform::GifFrame{std::move(texture), info.delays.at(static_cast<std::size_t>(index))};
}

// Get calls this before AddGif, so a GIF with no readable frame does not enter the list, where
// find would keep returning it.
bool MyGifs::hasFrames(const std::string& packageId, const std::vector<platform::GifFrame>& frames, int count) {
    if (!frames.empty()) return true;
    Log::error("GIF cache of " + packageId + " not loaded: none of its " + std::to_string(count) +
               " frame files could be read");
    return false;
}
