/*
 * Queues tinted, textured rectangles on the CPU during a frame and sends them to GL in a single
 * vertex upload. init() has to succeed first, with a GL context current; a frame then runs
 * begin(), the add() calls and flush(), which empties the queue. sign(), addDamage() and
 * keepAsShown() read that queue, so they belong between the last add() and flush(). addDamage()
 * compares it with the copy made by the latest keepAsShown(), so within a frame it must come
 * before keepAsShown(), or the queue would be compared with itself.
 */
#include "engine/window/quad_batch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/window/damage_region.h"
#include "engine/window/frame_signature.h"

namespace engine::gl {

namespace {
// Maps pixels with y down to clip space with y up. On an 800x600 screen, (0, 0) becomes (-1, 1)
// and (800, 600) becomes (1, -1).
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Clamping first keeps the cast within a byte, and the added half rounds to nearest: 0.5 gives
// 127.5 + 0.5 = 128.
std::uint8_t channel(float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

QuadBatch::~QuadBatch() {
    const Api& g = api();
    if (!g.DeleteBuffers) return;
    if (vbo_) g.DeleteBuffers(1, &vbo_);
    if (ibo_) g.DeleteBuffers(1, &ibo_);
    if (vao_) g.DeleteVertexArrays(1, &vao_);
}

bool QuadBatch::init() {
    if (!shader_.build("ui", kVertex, kFragment)) return false;
    const Api& g = api();
    g.GenVertexArrays(1, &vao_);
    g.BindVertexArray(vao_);
    g.GenBuffers(1, &vbo_);
    g.GenBuffers(1, &ibo_);
    g.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    g.EnableVertexAttribArray(0);
    g.EnableVertexAttribArray(1);
    g.EnableVertexAttribArray(2);
    // A Vertex is 20 bytes: position at 0, uv at 8, colour at 16. The colour bytes are normalized,
    // so 255 reaches the shader as 1.0. These calls also record vbo_ as the source, which is why
    // it is bound before them.
    g.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(0));
    g.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(2 * sizeof(float)));
    g.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offset(4 * sizeof(float)));
    // The index buffer binding is part of the vertex array's state, so it is made while vao_ is
    // bound.
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    g.BindVertexArray(0);
    return true;
}

void QuadBatch::reserveIndices(std::size_t quads) {
    if (quads <= capacityQuads_) return;
    // Half as much again is allocated so that a slowly growing UI does not reallocate each frame:
    // 2000 quads reserve 3000, and 100 reserve the minimum of 1024.
    capacityQuads_ = std::max<std::size_t>(quads * 3 / 2, 1024);
    std::vector<std::uint32_t> idx(capacityQuads_ * 6);
    for (std::size_t q = 0; q < capacityQuads_; ++q) {
        auto b = static_cast<std::uint32_t>(q * 4);
        std::uint32_t* i = &idx[q * 6];
        // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6 and 4,
        // 6, 7. The pattern does not depend on the content, so the indices are written only when
        // the capacity grows.
        i[0] = b, i[1] = b + 1, i[2] = b + 2, i[3] = b, i[4] = b + 2, i[5] = b + 3;
    }
    const Api& g = api();
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    g.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
    g.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Passing null allocates storage without filling it and drops the old contents, so flush()
    // uploads the vertices after this.
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacityQuads_ * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
}

void QuadBatch::begin(int screenWidth, int screenHeight) {
    // At least one pixel, because the vertex shader divides by the screen size.
    width_ = std::max(screenWidth, 1);
    height_ = std::max(screenHeight, 1);
    vertices_.clear();
    runs_.clear();
}

void QuadBatch::add(GLuint texture, const Rect& s, const Rect& uv, const Color& c) {
    if (c.a <= 0.0f || s.width == 0 || s.height == 0) return;
    std::uint8_t r = channel(c.r), g = channel(c.g), b = channel(c.b), a = channel(c.a);
    const float x0 = s.x, y0 = s.y, x1 = s.x + s.width, y1 = s.y + s.height;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    // Clockwise from the top-left on screen; culling is off for the UI anyway.
    vertices_.push_back({x0, y0, u0, v0, r, g, b, a});
    vertices_.push_back({x1, y0, u1, v0, r, g, b, a});
    vertices_.push_back({x1, y1, u1, v1, r, g, b, a});
    vertices_.push_back({x0, y1, u0, v1, r, g, b, a});
    // Index of the quad just pushed. Only the latest run can grow, which keeps submission order
    // and so the blending: textures A, A, B, A make three runs, starting at quads 0, 2 and 3.
    const std::size_t quad = vertices_.size() / 4 - 1;
    if (!runs_.empty() && runs_.back().texture == texture) ++runs_.back().quads;
    else runs_.push_back({texture, quad, 1});
}

int QuadBatch::flush(GLuint glyphAtlas, std::span<const PixelRect> clips) {
    if (vertices_.empty()) return 0;
    const Api& g = api();
    // This may replace the vertex storage, so it has to come before the upload.
    reserveIndices(vertices_.size() / 4);
    g.BindVertexArray(vao_);
    g.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    g.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    shader_.use();
    g.Uniform2f(shader_.uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    g.Uniform1i(shader_.uniform("uTexture"), 0);
    g.ActiveTexture(GL_TEXTURE0);
    g.Viewport(0, 0, width_, height_);
    g.Disable(GL_DEPTH_TEST);
    g.Disable(GL_CULL_FACE);
    g.Enable(GL_BLEND);
    // Alpha has its own source factor of one, so drawing over an opaque target leaves it opaque:
    // source alpha 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5
    // = 0.75.
    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int calls = 0;
    auto draw = [&](const Run& run) {
        g.BindTexture(GL_TEXTURE_2D, run.texture == kGlyphAtlas ? glyphAtlas : run.texture);
        // The offset is in bytes into the index buffer: a run starting at quad 2 begins at 2 * 6 *
        // 4 = 48.
        g.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_INT, offset(run.firstQuad * 6 * sizeof(std::uint32_t)));
        ++calls;
    };
    if (clips.empty()) {
        for (const Run& run : runs_) draw(run);
    } else {
        struct Bounds {
            float x0, y0, x1, y1;
        };
        // Bounds are worked out once per run, then tested against the clips. They span the whole
        // run, so a run of scattered quads may be drawn for a clip that none of them touches; the
        // scissor discards the excess.
        std::vector<Bounds> bounds;
        bounds.reserve(runs_.size());
        for (const Run& run : runs_) {
            Bounds b{vertices_[run.firstQuad * 4].x, vertices_[run.firstQuad * 4].y, b.x0, b.y0};
            for (std::size_t v = run.firstQuad * 4; v < (run.firstQuad + run.quads) * 4; ++v) {
                b.x0 = std::min(b.x0, vertices_[v].x), b.x1 = std::max(b.x1, vertices_[v].x);
                b.y0 = std::min(b.y0, vertices_[v].y), b.y1 = std::max(b.y1, vertices_[v].y);
            }
            bounds.push_back(b);
        }
        g.Enable(GL_SCISSOR_TEST);
        // A run reaching into several clips is drawn once for each. The clips must be disjoint, or
        // translucent quads would blend twice where they overlap.
        for (const PixelRect& c : clips) {
            // GL's scissor counts y from the bottom: at height 600, a clip with y 10 and height 20
            // starts at 570.
            g.Scissor(c.x, height_ - c.y - c.height, c.width, c.height);
            for (std::size_t r = 0; r < runs_.size(); ++r) {
                const Bounds& b = bounds[r];
                if (b.x1 >= static_cast<float>(c.x) && b.x0 <= static_cast<float>(c.x + c.width) &&
                    b.y1 >= static_cast<float>(c.y) && b.y0 <= static_cast<float>(c.y + c.height))
                    draw(runs_[r]);
            }
        }
        g.Disable(GL_SCISSOR_TEST);
    }
    g.BindVertexArray(0);
    vertices_.clear();
    runs_.clear();
    return calls;
}

void QuadBatch::sign(FrameSignature& signature) const {
    signature.add(width_);
    signature.add(height_);
    // Corners in whole pixels: between two frames a slow pulse or slide moves a quad by a fraction
    // of a pixel, which shows nothing new; the frame is drawn once an edge crosses a pixel.
    for (const Vertex& v : vertices_) {
        signature.add(static_cast<std::int32_t>(std::lround(v.x)));
        signature.add(static_cast<std::int32_t>(std::lround(v.y)));
        signature.add(v.u);
        signature.add(v.v);
        signature.add(std::array{v.r, v.g, v.b, v.a});
    }
    for (const Run& run : runs_) {
        signature.add(run.texture);
        signature.add(run.quads);
    }
}

}  // namespace engine::gl

namespace engine::gl {

namespace {

// Each quad's texture, in order.
std::vector<GLuint> texturesPerQuad(const std::vector<QuadBatch::Run>& runs, std::size_t quads) {
    // add() puts each quad into exactly one run, so the zeros are all overwritten.
    std::vector<GLuint> out(quads, 0);
    for (const QuadBatch::Run& run : runs) std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(run.firstQuad), run.quads, run.texture);
    return out;
}

}  // namespace

void QuadBatch::keepAsShown() {
    // Copied rather than moved, since flush() still needs the queue.
    shownVertices_ = vertices_;
    shownRuns_ = runs_;
}

void QuadBatch::addDamage(DamageRegion& damage, std::span<const GLuint> reuploaded) const {
    const std::size_t oldCount = shownVertices_.size() / 4, newCount = vertices_.size() / 4;
    const std::vector<GLuint> oldTextures = texturesPerQuad(shownRuns_, oldCount);
    const std::vector<GLuint> newTextures = texturesPerQuad(runs_, newCount);
    auto same = [&](std::size_t o, std::size_t n) {
        if (oldTextures[o] != newTextures[n]) return false;
        // Atlas quads carry kGlyphAtlas here, not the GL texture, so that is the value
        // `reuploaded` must hold for new glyph pixels to count as a change.
        if (std::find(reuploaded.begin(), reuploaded.end(), newTextures[n]) != reuploaded.end()) return false;
        // Four floats and four bytes leave no padding in Vertex, so comparing raw memory is exact.
        return std::memcmp(&shownVertices_[o * 4], &vertices_[n * 4], 4 * sizeof(Vertex)) == 0;
    };
    auto add = [&](const std::vector<Vertex>& vs, std::size_t quad) {
        const Vertex* v = &vs[quad * 4];
        float x0 = v[0].x, y0 = v[0].y, x1 = x0, y1 = y0;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
            y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
        }
        damage.add(x0, y0, x1, y1);
    };
    if (oldCount == newCount) {
        for (std::size_t q = 0; q < newCount; ++q)
            if (!same(q, q)) add(shownVertices_, q), add(vertices_, q);
        return;
    }
    // Quads came or went (a caption of another length): what lies between the common head and
    // the common tail is damaged, in its old and its new place.
    const std::size_t shorter = std::min(oldCount, newCount);
    std::size_t head = 0;
    while (head < shorter && same(head, head)) ++head;
    // The tail may use only what the head left over, so no quad is matched twice. Old A, B, C
    // against new A, C gives head 1 and tail 1: only the old B is damaged. Old A, A against new A
    // gives head 1 and tail 0, damaging the second old quad.
    std::size_t tail = 0;
    while (tail < shorter - head && same(oldCount - 1 - tail, newCount - 1 - tail)) ++tail;
    for (std::size_t q = head; q < oldCount - tail; ++q) add(shownVertices_, q);
    for (std::size_t q = head; q < newCount - tail; ++q) add(vertices_, q);
}

}  // namespace engine::gl
