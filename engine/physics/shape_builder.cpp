/*
 * Turns a collider description and an object scale into a Bullet collision shape, with a volume
 * and smallest half extent for the solid kinds. buildShape checks the scale and centre, then hands
 * the work to one builder per kind, which fills the shared BuiltShape. Bad sizes of primitives are
 * raised to a minimum with a warning, whereas unusable meshes are logged and leave the shape
 * unset, so callers must test for that.
 */
#include "engine/physics/detail/shape_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/io/log.h"
#include "engine/render/mesh.h"

namespace engine::detail {

namespace {

// Thinner shapes than this are raised to it: Bullet needs some thickness for stable contacts.
constexpr float kMinExtent = 1e-3f;
// Upper limit in metres; hulls with a half extent below 0.05 get less, for example 0.04 * 0.2 =
// 0.008.
constexpr float kMaxHullMargin = 0.01f;

// Returns the magnitude, so negative sizes count as positive. The caller shares `warned` between
// its calls, which limits the log to one warning per shape even if several sizes are bad.
float clampExtent(float v, const std::string& who, bool& warned) {
    float a = std::fabs(v);
    if (!std::isfinite(a) || a < kMinExtent) {
        if (!warned) Log::warning("Physics: " + who + " has a zero or invalid size; using " + std::to_string(kMinExtent) + " m");
        warned = true;
        return kMinExtent;
    }
    return a;
}

Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

void buildBox(BuiltShape& out, const ShapeDesc& d, Vec3 s, const std::string& who) {
    bool warned = false;
    // Bullet takes half extents: a size of 2 at scale 1 gives 1. Clamping the full size first
    // keeps each half at 0.0005 or more.
    btVector3 half(clampExtent(d.size.x * s.x, who, warned) * 0.5f, clampExtent(d.size.y * s.y, who, warned) * 0.5f,
                   clampExtent(d.size.z * s.z, who, warned) * 0.5f);
    auto box = std::make_unique<btBoxShape>(half);
    // The margin lies inside a box's extents; keep it small next to thin boxes.
    float minHalf = std::min({half.x(), half.y(), half.z()});
    // With a smallest half extent of 0.1 the margin is 0.02; from 0.2 upwards it stays at 0.04.
    box->setMargin(std::min(0.04f, minHalf * 0.2f));
    out.volume = 8 * half.x() * half.y() * half.z();
    out.minHalfExtent = minHalf;
    out.shape = std::move(box);
}

void buildSphere(BuiltShape& out, const ShapeDesc& d, Vec3 s, const std::string& who) {
    bool warned = false;
    // A sphere cannot be stretched, so the largest scale axis wins: radius 0.5 at scale (1, 2, 1)
    // gives 1.
    float r = clampExtent(d.radius * std::max({s.x, s.y, s.z}), who, warned);
    out.shape = std::make_unique<btSphereShape>(r);
    // 4.18879 is 4/3 pi.
    out.volume = 4.18879f * r * r * r;
    out.minHalfExtent = r;
}

void buildCapsule(BuiltShape& out, const ShapeDesc& d, Vec3 s, const std::string& who) {
    bool warned = false;
    // An axis outside 0 to 2 is clamped to x or z. Height follows the scale along that axis, and
    // the radius the larger of the other two.
    int axis = std::clamp(d.axis, 0, 2);
    float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = clampExtent(d.radius * across, who, warned);
    float h = std::isfinite(d.height) ? std::fabs(d.height) * along : 0.0f;
    // The described height includes both caps, but Bullet wants only the length between the cap
    // centres: height 2 with radius 0.5 gives 1. A non-finite height was already turned into 0.
    float cylinder = std::max(0.0f, h - 2 * r);  // a height below the diameter gives a sphere
    if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 1) out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    out.volume = 3.14159f * r * r * cylinder + 4.18879f * r * r * r;
    out.minHalfExtent = r;
}

// Decides whether a mesh can be used at all. Hulls need only positions, at least four of them;
// triangle shapes also need valid indices. Every vertex is tested, including those no triangle
// refers to.
bool checkMesh(const ShapeDesc& d, const std::string& who, bool needTriangles) {
    if (!d.mesh) {
        Log::error("Physics: " + who + " has no mesh; it is left out");
        return false;
    }
    const Mesh& m = *d.mesh;
    if (m.positions.size() < 4 && !needTriangles) {
        Log::error("Physics: " + who + " mesh '" + m.name + "' has fewer than 4 vertices; it is left out");
        return false;
    }
    for (Vec3 p : m.positions)
        if (!finite(p)) {
            Log::error("Physics: " + who + " mesh '" + m.name + "' has non-finite vertices; it is left out");
            return false;
        }
    if (needTriangles) {
        if (m.triangleCount() == 0) {
            Log::error("Physics: " + who + " mesh '" + m.name + "' has no triangles; it is left out");
            return false;
        }
        // buildTriangles indexes positions without a check of its own, so one bad index rejects
        // the whole mesh here.
        for (std::uint32_t i : m.indices)
            if (i >= m.positions.size()) {
                Log::error("Physics: " + who + " mesh '" + m.name + "' has indices out of range; it is left out");
                return false;
            }
    }
    return true;
}

void buildHull(BuiltShape& out, const ShapeDesc& d, Vec3 s, const std::string& who) {
    if (!checkMesh(d, who, false)) return;
    auto hull = std::make_unique<btConvexHullShape>();
    // The bounds start inverted so that the first point sets both corners.
    btVector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (Vec3 p : d.mesh->positions) {
        btVector3 v = toBt(scale(p, s));
        // Passing false skips the bounding box update for each point; recalcLocalAabb does it once
        // after the loop.
        hull->addPoint(v, false);
        lo.setMin(v);
        hi.setMax(v);
    }
    btVector3 ext = hi - lo;
    float minHalf = std::min({ext.x(), ext.y(), ext.z()}) * 0.5f;
    // Requires more than 1 mm along each axis after scaling. The negated comparison also rejects
    // NaN.
    if (!(minHalf > kMinExtent * 0.5f)) {
        Log::error("Physics: " + who + " mesh '" + d.mesh->name + "' is flat (no volume); it is left out");
        return;
    }
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    // A hull's margin lies outside its points: keep it thin so the surface stays where drawn.
    hull->setMargin(std::min(kMaxHullMargin, minHalf * 0.2f));
    out.volume = ext.x() * ext.y() * ext.z() * 0.5f;  // rough: the hull fills about half its box
    out.minHalfExtent = minHalf;
    out.shape = std::move(hull);
}

void buildTriangles(BuiltShape& out, const ShapeDesc& d, Vec3 s, const std::string& who) {
    if (!checkMesh(d, who, true)) return;
    const Mesh& m = *d.mesh;
    // 32-bit indices are needed because vertices are not merged: each triangle adds three, so
    // 16-bit indices would run out at about 21,800 triangles.
    auto tris = std::make_unique<btTriangleMesh>(true, false);
    int kept = 0;
    // The bound i + 2 skips an incomplete triple at the end of the index list.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        btVector3 a = toBt(scale(m.positions[m.indices[i]], s));
        btVector3 b = toBt(scale(m.positions[m.indices[i + 1]], s));
        btVector3 c = toBt(scale(m.positions[m.indices[i + 2]], s));
        // The cross product's length is twice the area, so this drops triangles below about 5e-7
        // m² after scaling. Legs of 0.5 mm at a right angle give 6.25e-14 and are skipped.
        if ((b - a).cross(c - a).length2() < 1e-12f) continue;  // degenerate triangles give no normal
        tris->addTriangle(a, b, c, false);
        ++kept;
    }
    if (kept == 0) {
        Log::error("Physics: " + who + " mesh '" + m.name + "' has only degenerate triangles; it is left out");
        return;
    }
    // The Bullet shape keeps only a pointer to the triangle data, so ownership moves to out.mesh,
    // which must outlive the shape. Moving the owner does not change the address.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
    out.mesh = std::move(tris);
    out.concave = true;
}

}  // namespace

BuiltShape buildShape(const ShapeDesc& desc, Vec3 scaleIn, const std::string& who) {
    BuiltShape out;
    Vec3 s = absScale(scaleIn);
    if (!finite(s) || !finite(desc.center)) {
        Log::error("Physics: " + who + " has a non-finite scale or centre; it is left out");
        return out;
    }
    switch (desc.kind) {
        case ShapeDesc::Kind::Box: buildBox(out, desc, s, who); break;
        case ShapeDesc::Kind::Sphere: buildSphere(out, desc, s, who); break;
        case ShapeDesc::Kind::Capsule: buildCapsule(out, desc, s, who); break;
        case ShapeDesc::Kind::ConvexMesh: buildHull(out, desc, s, who); break;
        case ShapeDesc::Kind::TriangleMesh: buildTriangles(out, desc, s, who); break;
        case ShapeDesc::Kind::None: break;
    }
    // The signed scale is used here, unlike for sizes, so a mirrored object mirrors the offset:
    // centre x 1 at scale -2 gives -2. It is set even when no shape was built.
    out.offset = toBt(scale(desc.center, scaleIn));
    return out;
}

}  // namespace engine::detail
