/*
 * Maps engine textures to GL textures, keyed by the texture's address. Both get() overloads find
 * or create an entry and pass it to upload(), which returns at once while revision and size still
 * match, and otherwise sends the pixels and notes the name in uploaded_. Whatever reaches GL here
 * needs a current context.
 */
#include "engine/window/texture_cache.h"

namespace engine::gl {

TextureCache::~TextureCache() {
    if (!api().DeleteTextures) return;
    for (auto& [key, e] : entries_) api().DeleteTextures(1, &e.id);
    if (white_) api().DeleteTextures(1, &white_);
}

GLuint TextureCache::white() {
    if (white_) return white_;
    const Api& g = api();
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    g.GenTextures(1, &white_);
    g.BindTexture(GL_TEXTURE_2D, white_);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // GL's default minifying filter expects mipmaps; with only one level the texture would be
    // incomplete and would not sample as white.
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return white_;
}

GLuint TextureCache::get(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white();
    Entry& e = entries_[texture.get()];
    // The stored revision could happen to equal the new texture's, so its complement is stored to
    // guarantee a mismatch and a fresh upload.
    if (e.id && e.owner.expired()) e.revision = ~texture->revision();  // a new texture reusing an address
    e.owner = texture;
    e.owned = true;
    return upload(*texture, e, texture->wrapMode == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
}

GLuint TextureCache::get(const Texture& texture) {
    if (texture.width() <= 0 || texture.height() <= 0) return white();
    return upload(texture, entries_[&texture], GL_CLAMP_TO_EDGE);
}

GLuint TextureCache::upload(const Texture& texture, Entry& e, GLint wrap) {
    const Api& g = api();
    if (e.id && e.revision == texture.revision() && e.width == texture.width() && e.height == texture.height()) return e.id;
    if (!e.id) g.GenTextures(1, &e.id);
    g.BindTexture(GL_TEXTURE_2D, e.id);
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new entry is 0x0, so its first upload allocates storage with TexImage2D; later changes at
    // the same size only overwrite the pixels.
    if (e.width == texture.width() && e.height == texture.height())
        g.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels().data());
    else
        g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels().data());
    const GLint filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.revision = texture.revision();
    e.width = texture.width();
    e.height = texture.height();
    uploaded_.push_back(e.id);
    return e.id;
}

void TextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Expiry alone is not enough: entries made from a plain reference have an empty weak_ptr,
        // which also counts as expired.
        if (it->second.owned && it->second.owner.expired()) {
            api().DeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
