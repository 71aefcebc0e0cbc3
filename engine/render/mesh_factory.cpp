// The primitive meshes. Flat faces get their own vertices so edges stay sharp.
#include <cmath>

#include "engine/render/mesh.h"

namespace engine {

namespace {

// The three arrays grow together, which keeps normals and uvs one per position as Mesh::valid()
// demands. The returned index is that of the vertex just added.
std::uint32_t addVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// The order a, b, c must be clockwise seen from the front; nothing here corrects it.
void addTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A rectangle facing `normal`; `up` lies in its plane. Seen from the front, u runs right and v up,
// so (left-bottom, left-top, right-top) winds clockwise.
void addQuad(Mesh& m, Vec3 center, Vec3 normal, Vec3 up, float halfU, float halfV) {
    // Normalising lets callers pass any length for `up`, as wedge() does with {0, 1, 1}; halfU and
    // halfV alone set the size.
    Vec3 v = up.normalized();
    // For a quad facing -Z with up +Y this is (0,1,0) x (0,0,1) = (1,0,0), so u runs along +X, to
    // the right for a viewer looking along +Z.
    Vec3 u = cross(v, -normal).normalized();
    Vec3 du = u * halfU, dv = v * halfV;
    std::uint32_t i0 = addVertex(m, center - du - dv, normal, {0, 0});
    std::uint32_t i1 = addVertex(m, center - du + dv, normal, {0, 1});
    std::uint32_t i2 = addVertex(m, center + du + dv, normal, {1, 1});
    std::uint32_t i3 = addVertex(m, center + du - dv, normal, {1, 0});
    addTriangle(m, i0, i1, i2);
    addTriangle(m, i0, i2, i3);
}

std::shared_ptr<Mesh> named(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

}  // namespace

// Six separate quads give 24 vertices and 12 triangles, because a corner shared by three faces
// needs three different normals.
std::shared_ptr<Mesh> Mesh::box() {
    auto m = named("Box");
    const Vec3 z = Vec3::forward(), y = Vec3::up();
    addQuad(*m, {0.5f, 0, 0}, Vec3::right(), y, 0.5f, 0.5f);
    addQuad(*m, {-0.5f, 0, 0}, -Vec3::right(), y, 0.5f, 0.5f);
    addQuad(*m, {0, 0, 0.5f}, z, y, 0.5f, 0.5f);
    addQuad(*m, {0, 0, -0.5f}, -z, y, 0.5f, 0.5f);
    // The horizontal faces take Z as their in-plane direction, since Y is parallel to their normal
    // and the cross product in addQuad would be zero.
    addQuad(*m, {0, 0.5f, 0}, y, z, 0.5f, 0.5f);
    addQuad(*m, {0, -0.5f, 0}, -y, z, 0.5f, 0.5f);
    return m;
}

// Builds a grid of (n + 1) x (n + 1) shared vertices and two triangles per cell: 4 subdivisions
// give 25 vertices and 32 triangles.
std::shared_ptr<Mesh> Mesh::plane(int subdivisions) {
    auto m = named("Plane");
    // At least one cell, which also keeps n from being a zero divisor below.
    const int n = subdivisions < 1 ? 1 : subdivisions;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(n), v = static_cast<float>(j) / static_cast<float>(n);
            addVertex(*m, {u * 10 - 5, 0, v * 10 - 5}, Vec3::up(), {u, v});
        }
    // Must match the fill order above, where i runs fastest: with n = 4 a row holds 5 vertices, so
    // at(1, 2) is 11.
    auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Going to +Z first and then to +X is clockwise from above, so the face points to +Y.
            addTriangle(*m, at(i, j), at(i, j + 1), at(i + 1, j + 1));
            addTriangle(*m, at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    return m;
}

std::shared_ptr<Mesh> Mesh::quad() {
    auto m = named("Quad");
    addQuad(*m, {}, -Vec3::forward(), Vec3::up(), 0.5f, 0.5f);
    return m;
}

// Side and caps use separate vertices because their normals differ at the rim. With n segments
// that makes 8n + 2 vertices and 4n triangles, or 194 and 96 for the default 24.
std::shared_ptr<Mesh> Mesh::cylinder(int segments) {
    auto m = named("Cylinder");
    // Fewer than three segments would enclose no volume.
    const int n = segments < 3 ? 3 : segments;
    auto rim = [n](int s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(n);
        return Vec3{std::cos(a), 0, std::sin(a)};
    };
    for (int s = 0; s < n; ++s) {
        // The last segment ends at rim(n), a full turn, which meets rim(0) up to rounding. Its own
        // vertices let u reach 1 there instead of jumping back to 0.
        Vec3 d0 = rim(s), d1 = rim(s + 1);
        float u0 = static_cast<float>(s) / static_cast<float>(n), u1 = static_cast<float>(s + 1) / static_cast<float>(n);
        // The normal is the unit rim direction, equal on both sides of a segment border, so the
        // side shades as round.
        std::uint32_t b0 = addVertex(*m, d0 * 0.5f + Vec3{0, -1, 0}, d0, {u0, 0});
        std::uint32_t t0 = addVertex(*m, d0 * 0.5f + Vec3{0, 1, 0}, d0, {u0, 1});
        std::uint32_t t1 = addVertex(*m, d1 * 0.5f + Vec3{0, 1, 0}, d1, {u1, 1});
        std::uint32_t b1 = addVertex(*m, d1 * 0.5f + Vec3{0, -1, 0}, d1, {u1, 0});
        addTriangle(*m, b0, t0, t1);
        addTriangle(*m, b0, t1, b1);
    }
    for (float capY : {1.0f, -1.0f}) {
        Vec3 normal{0, capY, 0};
        std::uint32_t c = addVertex(*m, {0, capY, 0}, normal, {0.5f, 0.5f});
        for (int s = 0; s < n; ++s) {
            Vec3 d0 = rim(s), d1 = rim(s + 1);
            // The normal doubles as the offset to the cap's height, since both are {0, capY, 0}.
            // The uv maps the unit circle into the 0..1 square around 0.5.
            std::uint32_t r0 = addVertex(*m, d0 * 0.5f + normal, normal, {0.5f + d0.x * 0.5f, 0.5f + d0.z * 0.5f});
            std::uint32_t r1 = addVertex(*m, d1 * 0.5f + normal, normal, {0.5f + d1.x * 0.5f, 0.5f + d1.z * 0.5f});
            // The angle grows counter-clockwise seen from above, so the top cap walks it backwards.
            if (capY > 0) addTriangle(*m, c, r1, r0);
            else addTriangle(*m, c, r0, r1);
        }
    }
    return m;
}

// Lays a grid of rings from the top pole (theta 0) to the bottom pole (theta pi). The defaults
// make 25 x 17 = 425 vertices and 2 x 24 x 15 = 720 triangles.
std::shared_ptr<Mesh> Mesh::sphere(int segments, int rings) {
    auto m = named("Sphere");
    const int ns = segments < 3 ? 3 : segments, nr = rings < 2 ? 2 : rings;
    for (int r = 0; r <= nr; ++r) {
        float theta = kPi * static_cast<float>(r) / static_cast<float>(nr);
        // One column more than there are segments: the last repeats the first position with u = 1,
        // so the texture does not run backwards across the seam.
        for (int s = 0; s <= ns; ++s) {
            float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(ns);
            Vec3 d{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            addVertex(*m, d * 0.5f, d, {static_cast<float>(s) / static_cast<float>(ns), 1 - static_cast<float>(r) / static_cast<float>(nr)});
        }
    }
    auto at = [ns](int r, int s) { return static_cast<std::uint32_t>(r * (ns + 1) + s); };
    // A whole pole ring sits at one point, so the triangle with two corners on it would have no
    // area. The two conditions drop it, leaving one triangle per segment at each pole and two
    // elsewhere.
    for (int r = 0; r < nr; ++r)
        for (int s = 0; s < ns; ++s) {
            // Rings run downwards and the angle to the right seen from outside.
            if (r > 0) addTriangle(*m, at(r + 1, s), at(r, s), at(r, s + 1));
            if (r < nr - 1) addTriangle(*m, at(r + 1, s), at(r, s + 1), at(r + 1, s + 1));
        }
    return m;
}

// Three quads (base, back, slope) and two side triangles: 18 vertices, 8 triangles.
std::shared_ptr<Mesh> Mesh::wedge() {
    auto m = named("Wedge");
    const float h = 0.5f;
    addQuad(*m, {0, 0, 0}, -Vec3::up(), Vec3::forward(), h, h);
    addQuad(*m, {0, h, h}, Vec3::forward(), Vec3::up(), h, h);
    // The slope rises 1 over a run of 1, so it is sqrt(2) long and its half length is about 0.707.
    const float slope = std::sqrt(2.0f);
    addQuad(*m, {0, h, 0}, Vec3{0, 1, -1}.normalized(), Vec3{0, 1, 1}, h, slope * h);
    for (float side : {h, -h}) {
        // Each side has its own three vertices with a flat normal, so the edges to the quads stay
        // hard.
        Vec3 n{side > 0 ? 1.0f : -1.0f, 0, 0};
        std::uint32_t low = addVertex(*m, {side, 0, -h}, n, {0, 0});
        std::uint32_t back = addVertex(*m, {side, 0, h}, n, {1, 0});
        std::uint32_t top = addVertex(*m, {side, 1, h}, n, {1, 1});
        // Seen from +X, +Z runs to the right; from -X it runs to the left.
        if (side > 0) addTriangle(*m, low, top, back);
        else addTriangle(*m, low, back, top);
    }
    return m;
}

}  // namespace engine
