#include "engine/window/quad_batch.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/window/frame_signature.h"

namespace engine::gl {

namespace {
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
    g.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(0));
    g.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(2 * sizeof(float)));
    g.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offset(4 * sizeof(float)));
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    g.BindVertexArray(0);
    return true;
}

void QuadBatch::reserveIndices(std::size_t quads) {
    if (quads <= capacityQuads_) return;
    capacityQuads_ = std::max<std::size_t>(quads * 3 / 2, 1024);
    std::vector<std::uint32_t> idx(capacityQuads_ * 6);
    for (std::size_t q = 0; q < capacityQuads_; ++q) {
        auto b = static_cast<std::uint32_t>(q * 4);
        std::uint32_t* i = &idx[q * 6];
        i[0] = b, i[1] = b + 1, i[2] = b + 2, i[3] = b, i[4] = b + 2, i[5] = b + 3;
    }
    const Api& g = api();
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    g.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
    g.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacityQuads_ * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
}

void QuadBatch::begin(int screenWidth, int screenHeight) {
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
    const std::size_t quad = vertices_.size() / 4 - 1;
    if (!runs_.empty() && runs_.back().texture == texture) ++runs_.back().quads;
    else runs_.push_back({texture, quad, 1});
}

int QuadBatch::flush(GLuint glyphAtlas) {
    if (vertices_.empty()) return 0;
    const Api& g = api();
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
    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int calls = 0;
    for (const Run& run : runs_) {
        g.BindTexture(GL_TEXTURE_2D, run.texture == kGlyphAtlas ? glyphAtlas : run.texture);
        g.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_INT, offset(run.firstQuad * 6 * sizeof(std::uint32_t)));
        ++calls;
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
