#pragma once
// Helpers shared by the video tests: the shipped clip, scratch files, picture comparison.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/texture.h"
#include "engine/io/log.h"
#include "engine/video/loading_clip_painter.h"

namespace stunt::test {

inline std::string loadingClipPath() { return STUNT_LOADING_VIDEO; }

inline std::vector<char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Mean absolute difference per colour channel between two pictures of the same size.
inline double meanDifference(const engine::Texture& a, const engine::Texture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 1e9;
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.pixels().size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c, ++n) sum += std::abs(int(a.pixels()[i + c]) - int(b.pixels()[i + c]));
    return n ? sum / static_cast<double>(n) : 0;
}

// The picture's colour at (x, y) is within `tolerance` of `expected` on every channel.
inline bool near(const engine::Texture& t, int x, int y, engine::LoadingClipPainter::Rgb expected, int tolerance = 16) {
    const std::uint32_t p = t.pixel(x, y);
    const int r = int(p >> 24), g = int((p >> 16) & 0xFF), b = int((p >> 8) & 0xFF);
    return std::abs(r - expected.r) <= tolerance && std::abs(g - expected.g) <= tolerance &&
           std::abs(b - expected.b) <= tolerance;
}

// Some captured error line mentions `text`.
inline bool loggedErrorAbout(const std::string& text) {
    for (const engine::LogEntry& e : engine::Log::captured())
        if (e.level == engine::LogLevel::Error && e.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace stunt::test
