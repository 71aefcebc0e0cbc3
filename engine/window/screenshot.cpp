/*
 * Reads the back buffer into a texture and, through save(), writes it out as a PNG; both calls
 * need the GL context current.
 */
#include "engine/window/screenshot.h"

#include <cstring>
#include <filesystem>

#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/window/gl_api.h"

namespace engine {

Texture Screenshot::capture(int width, int height) {
    Texture t(width, height);
    if (width <= 0 || height <= 0) return t;
    const gl::Api& g = gl::api();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    g.ReadBuffer(GL_BACK);
    // Rows must arrive without padding, because the copy below steps by exactly width * 4 bytes.
    g.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    auto& px = t.pixels();
    // Flips the rows: at height 3, output row 0 comes from GL row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&px[static_cast<std::size_t>(y) * stride], &rows[static_cast<std::size_t>(height - 1 - y) * stride], stride);
    // Blending can leave any alpha in the back buffer, which would make parts of the saved image
    // see-through.
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    t.touch();
    return t;
}

bool Screenshot::save(const std::string& path, int width, int height) {
    Texture shot = capture(width, height);
    std::vector<std::uint8_t> png = shot.encodeToPNG();
    if (png.empty()) {
        Log::error("Screenshot " + path + ": PNG encoding failed");
        return false;
    }
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent and needs no folder.
    if (!parent.empty()) Files::createDirectories(parent.string());
    if (!Files::writeAllBytes(path, png)) {
        Log::error("Screenshot " + path + ": could not be written");
        return false;
    }
    return true;
}

}  // namespace engine
