/*
 * Generates the meshes and textures that course pieces are made of, keeping no state between
 * calls. Most shapes are built from flat quads through one helper, which settles winding, normals,
 * UVs and indices from an outward direction, so the shape functions mainly supply corners; bend
 * signs merge transformed boxes instead. Bend shapes take their points from one arc function,
 * which keeps slab, racing line and signs aligned when they are given the same radius and angle.
 * Textures are filled pixel by pixel, the grainy ones from a noise that repeats at the image
 * edges.
 */
#include "gameplay/course/course_meshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using engine::Mesh;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// Adds the quad a-b-c-d, turned so that its front faces `outward`.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    Vec3 n = cross(b - a, c - a);
    // When a and b coincide, as on the side of a ramp whose top starts at its bottom, the second
    // triangle still gives the normal.
    if (n.sqrLength() < 1e-12f) n = cross(c - a, d - a);
    if (n.sqrLength() < 1e-12f) return;  // degenerate: nothing to draw or collide with
    // Swapping b and d reverses the winding and keeps the diagonal a-c. UVs are handed out by
    // position in the list, so a turned quad gets its texture transposed.
    if (dot(n, outward) < 0) {
        std::swap(b, d);
        n = -n;
    }
    n = n.normalized();
    // Quads do not share vertices, so each has its own normal and edges look hard.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(), {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

// One step per 5 degrees: 90 gives 18 and 360 gives 72, the upper limit. A bend of 3 degrees still
// gets 2.
int CourseMeshes::arcSteps(float angleDegrees) {
    return std::clamp(static_cast<int>(std::ceil(std::fabs(angleDegrees) / 5.0f)), 2, 72);
}

// The entry edge lies at z = 0, centred on x, and the exit at z = length. `top` receives s from 0
// to 1 along the piece and u from 0 (left) to 1 (right), so a profile that uses u can tilt the
// surface sideways.
std::shared_ptr<Mesh> CourseMeshes::profiled(float length, float width, float bottom, int steps,
                                             const HeightProfile& top) {
    auto m = std::make_shared<Mesh>();
    m->name = "Ramp";
    const float hw = width * 0.5f;
    steps = std::max(steps, 1);
    auto at = [&](float s, float u) { return Vec3{-hw + width * u, top(s, u), s * length}; };
    auto floorOf = [&](Vec3 p) { return Vec3{p.x, bottom, p.z}; };
    for (int i = 0; i < steps; ++i) {
        // Dividing i, instead of adding up a step, gives neighbouring strips identical shared
        // edges and makes the last one end at exactly 1.
        const float s0 = static_cast<float>(i) / static_cast<float>(steps);
        const float s1 = static_cast<float>(i + 1) / static_cast<float>(steps);
        Vec3 l0 = at(s0, 0), l1 = at(s1, 0), r0 = at(s0, 1), r1 = at(s1, 1);
        addQuad(*m, l0, l1, r1, r0, Vec3::up());
        addQuad(*m, floorOf(l0), l0, l1, floorOf(l1), -Vec3::right());
        addQuad(*m, floorOf(r0), r0, r1, floorOf(r1), Vec3::right());
    }
    addQuad(*m, {-hw, bottom, 0}, {-hw, bottom, length}, {hw, bottom, length}, {hw, bottom, 0}, -Vec3::up());
    Vec3 fl = at(0, 0), fr = at(0, 1), bl = at(1, 0), br = at(1, 1);
    // An end whose top lies at `bottom` has no height, and addQuad leaves it out.
    addQuad(*m, floorOf(fl), fl, fr, floorOf(fr), -Vec3::forward());
    addQuad(*m, floorOf(bl), bl, br, floorOf(br), Vec3::forward());
    return m;
}

// The arc starts at the origin heading +Z; t runs from 0 to 1 along it and a positive offset is to
// the right of travel, whichever way it bends. With radius 20, angle 90, t = 1 and offset 5, r is
// 15 and the point is (20, 0, 15): the car now heads +X, so its right is -Z.
Vec3 CourseMeshes::arcPoint(float radius, float angleDegrees, float t, float offset) {
    const float side = angleDegrees >= 0 ? 1.0f : -1.0f;
    const float theta = std::fabs(angleDegrees) * t * engine::kDegToRad;
    const float r = radius - side * offset;
    return {side * (radius - r * std::cos(theta)), 0, r * std::sin(theta)};
}

// Needs fromOffset < toOffset and bottom < top, because the outward directions given to addQuad
// assume that order. An inner offset that reaches the centre of the turn is allowed: top and
// underside shrink to triangles there and the inner wall is dropped.
std::shared_ptr<Mesh> CourseMeshes::arcSlab(float radius, float angleDegrees, float fromOffset, float toOffset,
                                            float bottom, float top) {
    auto m = std::make_shared<Mesh>();
    m->name = "Arc";
    const int steps = arcSteps(angleDegrees);
    const Vec3 up{0, top, 0}, down{0, bottom, 0};
    auto point = [&](float t, float offset) { return arcPoint(radius, angleDegrees, t, offset); };
    auto rightAt = [&](float t) { return (point(t, 1) - point(t, 0)).normalized(); };
    for (int i = 0; i < steps; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(steps);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(steps);
        Vec3 a0 = point(t0, fromOffset), a1 = point(t1, fromOffset);
        Vec3 b0 = point(t0, toOffset), b1 = point(t1, toOffset);
        addQuad(*m, a0 + up, a1 + up, b1 + up, b0 + up, Vec3::up());
        addQuad(*m, a0 + down, a1 + down, b1 + down, b0 + down, -Vec3::up());
        const Vec3 side = rightAt((t0 + t1) * 0.5f);
        addQuad(*m, a0 + down, a0 + up, a1 + up, a1 + down, -side);
        addQuad(*m, b0 + down, b0 + up, b1 + up, b1 + down, side);
    }
    const Vec3 a0 = point(0, fromOffset), b0 = point(0, toOffset);
    const Vec3 a1 = point(1, fromOffset), b1 = point(1, toOffset);
    addQuad(*m, a0 + down, a0 + up, b0 + up, b0 + down, -Vec3::forward());
    // Right cross up gives the direction of travel, so the end cap faces away from the slab at any
    // angle; after a right turn of 90 degrees it faces +X.
    const Vec3 endForward = cross(rightAt(1), Vec3::up());
    addQuad(*m, a1 + down, a1 + up, b1 + up, b1 + down, endForward);
    return m;
}

std::shared_ptr<Mesh> CourseMeshes::racingLine(float radius, float angleDegrees, float width) {
    auto m = std::make_shared<Mesh>();
    m->name = "RacingLine";
    constexpr float kDash = 2.0f, kStripe = 0.45f, kLift = 0.03f;
    const float side = angleDegrees >= 0 ? 1.0f : -1.0f;  // the inside of the bend
    const float swing = width / 2 - 1.5f;
    const float length = radius * std::fabs(angleDegrees) * engine::kDegToRad;
    // Half of the length is dash and half is gap: radius 20 over 90 degrees is about 31.4 m, which
    // gives 7 dashes.
    const int dashes = std::max(2, static_cast<int>(length / (2 * kDash)));
    auto at = [&](float t) {
        // The cosine goes from 1 to -1 and back, so the line enters outside, touches the inside at
        // t = 0.5 and leaves outside.
        const float offset = -side * swing * std::cos(2 * engine::kPi * t);
        return arcPoint(radius, angleDegrees, t, offset) + Vec3{0, kLift, 0};
    };
    for (int i = 0; i < dashes; ++i) {
        const float t0 = (static_cast<float>(i) + 0.25f) / static_cast<float>(dashes);
        const float t1 = (static_cast<float>(i) + 0.75f) / static_cast<float>(dashes);
        const Vec3 a = at(t0), b = at(t1);
        const Vec3 across = cross(Vec3::up(), (b - a).normalized()) * (kStripe / 2);
        addQuad(*m, a - across, b - across, b + across, a + across, Vec3::up());
    }
    m->recalculateNormals();
    return m;
}

std::shared_ptr<Mesh> CourseMeshes::bendSigns(float radius, float angleDegrees, float width, bool arrows) {
    auto m = std::make_shared<Mesh>();
    m->name = arrows ? "ChevronArrows" : "ChevronBoards";
    const std::shared_ptr<Mesh> box = Mesh::box();
    // Appends one transformed box. Normals are not copied, so recalculateNormals() must run after
    // the last box.
    auto add = [&](const engine::Mat4& place) {
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        for (Vec3 p : box->positions) m->positions.push_back(place.transformPoint(p));
        m->uvs.insert(m->uvs.end(), box->uvs.begin(), box->uvs.end());
        for (std::uint32_t i : box->indices) m->indices.push_back(base + i);
    };
    const float side = angleDegrees >= 0 ? 1.0f : -1.0f;
    const float outside = -side * (width / 2 + 2.0f);
    // A sign faces the car coming along `heading`; its arrow points to the inside, the car's
    // right for a right-hand bend.
    auto sign = [&](Vec3 foot, float heading) {
        const Quat turn = Quat::euler(0, heading, 0);
        const engine::Mat4 frame = engine::Mat4::trs(foot, turn, {1, 1, 1});
        if (!arrows) {
            // The car comes from local -Z, so the post sits behind the board and the arrow bars
            // below sit in front of it.
            add(frame * engine::Mat4::trs({0, 0.8f, 0.08f}, {}, {0.12f, 1.6f, 0.12f}));
            add(frame * engine::Mat4::trs({0, 1.9f, 0}, {}, {1.5f, 1.0f, 0.08f}));
            return;
        }
        // The two bars tilt in opposite ways and meet in a point on the inside of the bend.
        for (float y : {1.0f, -1.0f})
            add(frame * engine::Mat4::trs({0, 1.9f + y * 0.2f, -0.06f}, Quat::euler(0, 0, -side * y * 32.0f),
                                          {0.62f, 0.17f, 0.04f}));
    };
    for (float before : {24.0f, 12.0f}) sign({outside, 0, -before}, 0);
    // One sign per 20 degrees, at least 2, centred in equal shares: 90 degrees gives 4, at t =
    // 0.125, 0.375, 0.625 and 0.875.
    const int along = std::max(2, static_cast<int>(std::fabs(angleDegrees) / 20.0f));
    for (int i = 0; i < along; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(along);
        sign(arcPoint(radius, angleDegrees, t, outside), arcHeading(angleDegrees, t));
    }
    m->recalculateNormals();
    return m;
}

// Repeats without a visible seam when `columns` and `rows` are even; with an odd count, cells of
// the same shade meet at the edge.
std::shared_ptr<engine::Texture> CourseMeshes::chequer(int columns, int rows) {
    constexpr int kCell = 8;
    auto texture = std::make_shared<engine::Texture>(columns * kCell, rows * kCell);
    texture->name = "Chequer";
    for (int y = 0; y < rows * kCell; ++y)
        for (int x = 0; x < columns * kCell; ++x) {
            const std::uint8_t v = ((x / kCell + y / kCell) % 2 == 0) ? 245 : 20;
            texture->setPixel(x, y, v, v, v);
        }
    return texture;
}

std::shared_ptr<engine::Texture> CourseMeshes::stripes() {
    constexpr int kSize = 32;
    auto texture = std::make_shared<engine::Texture>(kSize, kSize);
    texture->name = "Stripes";
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The diagonal pattern repeats after 16 pixels, so kSize must stay a multiple of 16
            // for the texture to tile.
            if (((x + y) / 8) % 2 == 0) texture->setPixel(x, y, 220, 30, 30);
            else texture->setPixel(x, y, 245, 245, 245);
        }
    return texture;
}

namespace {
// Smooth value noise in 0..1 over a `period`-cell tiling grid.
float valueNoise(float x, float y, int period, std::uint32_t seed) {
    auto cell = [&](int cx, int cy) {
        // Wrapping the cell coordinates makes the noise tile; adding `period` before the second
        // remainder handles negatives, so -1 with period 4 becomes 3. The unsigned products may
        // overflow and simply wrap.
        std::uint32_t h = static_cast<std::uint32_t>(((cx % period) + period) % period) * 73856093u ^
                          static_cast<std::uint32_t>(((cy % period) + period) % period) * 19349663u ^ seed * 83492791u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xffffu) / 65535.0f;
    };
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Smoothstep weights flatten the blend at the cell borders, which hides the grid.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = cell(x0, y0) + (cell(x0 + 1, y0) - cell(x0, y0)) * sx;
    const float bottom = cell(x0, y0 + 1) + (cell(x0 + 1, y0 + 1) - cell(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); }
}  // namespace

std::shared_ptr<engine::Texture> CourseMeshes::surface(const std::string& name, engine::Color colour) {
    constexpr int kSize = 64;
    auto texture = std::make_shared<engine::Texture>(kSize, kSize);
    texture->name = name;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // The periods match the image: 64 / 16 is 4 cells and 64 / 4 is 16, so both layers
            // tile. Change kSize, divisor and period together. The weights add up to 1, keeping
            // `shade` between 0.85 and 1.15.
            const float n = 0.6f * valueNoise(fx / 16, fy / 16, 4, 1) + 0.4f * valueNoise(fx / 4, fy / 4, 16, 2);
            const float shade = 0.85f + 0.3f * n;
            texture->setPixel(x, y, channel(colour.r * shade), channel(colour.g * shade), channel(colour.b * shade));
        }
    return texture;
}

std::shared_ptr<engine::Texture> CourseMeshes::asphalt() {
    constexpr int kWide = 64, kLong = 128;
    auto texture = std::make_shared<engine::Texture>(kWide, kLong);
    texture->name = "Asphalt";
    for (int y = 0; y < kLong; ++y)
        for (int x = 0; x < kWide; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Across, 8 and 32 cells fill the width once; along, the pattern runs through twice,
            // so both directions tile.
            const float n = 0.5f * valueNoise(fx / 8, fy / 8, 8, 3) + 0.5f * valueNoise(fx / 2, fy / 2, 32, 4);
            float v = 0.2f + 0.06f * n;
            // Darker wheel tracks a quarter in from each side.
            const float u = (fx + 0.5f) / kWide;
            if (std::fabs(u - 0.27f) < 0.06f || std::fabs(u - 0.73f) < 0.06f) v -= 0.025f;
            // Two pixels wide and half the texture long, so repeating it along the road gives
            // dashes and gaps of equal length.
            const bool dash = std::fabs(u - 0.5f) < 0.014f && y < kLong / 2;
            if (dash) texture->setPixel(x, y, 235, 225, 170);
            else texture->setPixel(x, y, channel(v), channel(v), channel(v * 1.06f));
        }
    return texture;
}

// The top face must be added first and must not be degenerate, since its four UVs are then
// replaced: size.x and size.z have to be positive. The new UVs come from the positions, so tiles
// (1, 4) runs v from 0 to 4 along z.
std::shared_ptr<Mesh> CourseMeshes::slab(Vec3 size, Vec2 tiles) {
    auto m = std::make_shared<Mesh>();
    m->name = "Slab";
    const Vec3 h = size * 0.5f;
    auto corner = [&](float x, float y, float z) { return Vec3{x * h.x, y * h.y, z * h.z}; };
    addQuad(*m, corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), Vec3::up());
    // The top face: u across (0 left .. 1 right), v along.
    m->uvs.resize(m->uvs.size() - 4);
    for (std::size_t i = m->positions.size() - 4; i < m->positions.size(); ++i) {
        const Vec3 p = m->positions[i];
        m->uvs.push_back({(p.x + h.x) / size.x * tiles.x, (p.z + h.z) / size.z * tiles.y});
    }
    addQuad(*m, corner(-1, -1, -1), corner(-1, -1, 1), corner(1, -1, 1), corner(1, -1, -1), -Vec3::up());
    addQuad(*m, corner(-1, -1, -1), corner(-1, 1, -1), corner(-1, 1, 1), corner(-1, -1, 1), -Vec3::right());
    addQuad(*m, corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), Vec3::right());
    addQuad(*m, corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1), -Vec3::forward());
    addQuad(*m, corner(-1, -1, 1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, -1, 1), Vec3::forward());
    return m;
}

// Works on a copy, so other users of `mesh` keep their UVs.
std::shared_ptr<Mesh> CourseMeshes::tiled(const Mesh& mesh, float u, float v) {
    auto m = std::make_shared<Mesh>(mesh);
    for (Vec2& uv : m->uvs) uv = {uv.x * u, uv.y * v};
    m->touch();
    return m;
}
