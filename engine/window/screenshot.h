#pragma once
// Reads what was drawn and saves it as a PNG.
#include <string>

#include "engine/image/texture.h"

namespace engine {

class Screenshot {
public:
    // The back buffer (before the swap) as a texture, top row first, opaque.
    static Texture capture(int width, int height);
    // Captures and writes `path` (folders created); false with a log line on failure.
    static bool save(const std::string& path, int width, int height);
};

}  // namespace engine
