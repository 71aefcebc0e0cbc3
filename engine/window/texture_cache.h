#pragma once
// GPU copies of engine textures, uploaded on first use and again whenever the texture's revision
// changes. Entries of textures that no longer exist are dropped by collect().
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/image/texture.h"
#include "engine/window/gl_api.h"

namespace engine::gl {

class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The GL name for `texture` (a 1x1 white texture for nullptr or an empty one).
    GLuint get(const std::shared_ptr<Texture>& texture);
    // For textures owned elsewhere that outlive the cache (the glyph atlas).
    GLuint get(const Texture& texture);
    GLuint white();
    void collect();
    int uploadsThisFrame() const { return static_cast<int>(uploaded_.size()); }
    // GL names whose pixels were uploaded since beginFrame().
    const std::vector<GLuint>& uploadedThisFrame() const { return uploaded_; }
    void beginFrame() { uploaded_.clear(); }

private:
    struct Entry {
        GLuint id = 0;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        std::weak_ptr<Texture> owner;
        bool owned = false;
    };
    GLuint upload(const Texture& texture, Entry& entry, GLint wrap);
    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
    std::vector<GLuint> uploaded_;
};

}  // namespace engine::gl
