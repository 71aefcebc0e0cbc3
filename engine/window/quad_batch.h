#pragma once
// Screen-space textured, tinted quads (pixels, origin top-left, y down), drawn in submission order
// with alpha blending. Consecutive quads with the same texture share one draw call.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/image/texture.h"
#include "engine/window/damage_region.h"
#include "engine/window/gl_api.h"
#include "engine/window/shader_program.h"

namespace engine {
class FrameSignature;
}

namespace engine::gl {

class QuadBatch {
public:
    QuadBatch() = default;
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;
    ~QuadBatch();

    bool init();
    void begin(int screenWidth, int screenHeight);
    // `uv` in normalized texture coordinates, origin top-left.
    void add(GLuint texture, const Rect& screen, const Rect& uv, const Color& color);
    // Stands for the glyph atlas, whose GL texture is only known once all text is laid out.
    static constexpr GLuint kGlyphAtlas = 0xFFFFFFFFu;
    // Sends everything added since begin(); returns the number of draw calls. With `clips`
    // (disjoint, pixels, y down), only inside them, and only the runs that reach into each.
    int flush(GLuint glyphAtlas, std::span<const PixelRect> clips = {});
    std::size_t quadCount() const { return vertices_.size() / 4; }
    // Adds what flush() would draw to `signature`.
    void sign(FrameSignature& signature) const;
    // Records what is queued now as what the screen shows (call before flush()).
    void keepAsShown();
    // Adds to `damage` where the queued quads differ from the shown ones: the old and the new
    // place of every quad changed, moved or drawn with a texture in `reuploaded` (new pixels under
    // an old name). Quads compare exactly, fractions of a pixel included, so that once drawn the
    // damaged parts and the rest make exactly the frame a whole redraw would.
    void addDamage(DamageRegion& damage, std::span<const GLuint> reuploaded) const;

    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    // Consecutive quads of one texture: one draw call.
    struct Run {
        GLuint texture;
        std::size_t firstQuad, quads;
    };

private:
    ShaderProgram shader_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t capacityQuads_ = 0;
    int width_ = 1, height_ = 1;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::vector<Vertex> shownVertices_;
    std::vector<Run> shownRuns_;
    void reserveIndices(std::size_t quads);
};

}  // namespace engine::gl
