/*
 * Turns a CarLook into flat-shaded meshes, one per material, and hangs them in the scene as child
 * objects with renderers. Side outlines are scaled to metres and extruded into prisms, whose
 * faces, along with window panes and boxes, are appended to a Sheet for their material. Callers
 * hand a Sheet corners plus a rough outward direction, and it settles winding and normals itself.
 * Materials are made once in the constructor and looked up by name when children are added, so a
 * part's material name must be one of CarLook::materialNames().
 */
#include "engine/render/car_mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

constexpr int kWheelSegments = 14;
constexpr float kPaneLift = 0.006f;  // m the glass stands off its face, so it never fights it

using Polygon = std::vector<Vec3>;

// The plain average of the corners, not the area centroid. The polygon must not be empty, since
// the sum is divided by its size.
Vec3 centroid(const Polygon& p) {
    Vec3 c;
    for (Vec3 v : p) c += v;
    return c / static_cast<float>(p.size());
}

// Tries successive fan triangles until one has real area, so collinear or repeated leading corners
// do no harm. The sign follows the winding; a zero vector means there is no usable area, which
// includes fewer than three points.
Vec3 faceNormal(const Polygon& p) {
    for (std::size_t i = 2; i < p.size(); ++i) {
        const Vec3 n = cross(p[1] - p[0], p[i] - p[0]);
        if (n.sqrLength() > 1e-10f) return n.normalized();
    }
    return {};
}

// Flat-shaded triangles of one material.
class Sheet {
public:
    explicit Sheet(std::string name) : mesh_(std::make_shared<Mesh>()) { mesh_->name = std::move(name); }

    // A convex polygon fanned from its first point, wound to face `outward`.
    void polygon(Polygon p, Vec3 outward) {
        Vec3 n = faceNormal(p);
        // Drops degenerate input, such as the empty result of clipZ when a pane lies wholly beyond
        // the cut.
        if (n.sqrLength() == 0) return;
        // Points and normal flip together, so the triangles' winding keeps agreeing with the
        // stored normal.
        if (dot(n, outward) < 0) {
            std::reverse(p.begin(), p.end());
            n = -n;
        }
        // Each polygon gets its own vertices, even where it touches another, because a shared
        // corner could hold only one normal and the edge would lose its flat shading.
        const auto first = static_cast<std::uint32_t>(mesh_->positions.size());
        for (Vec3 v : p) {
            mesh_->positions.push_back(v);
            mesh_->normals.push_back(n);
            mesh_->uvs.push_back({0, 0});
        }
        for (std::uint32_t i = 1; i + 1 < p.size(); ++i) mesh_->indices.insert(mesh_->indices.end(), {first, first + i, first + i + 1});
    }

    void box(Vec3 centre, Vec3 size, Quat turn = {}) {
        const Vec3 h = size * 0.5f;
        auto at = [&](float x, float y, float z) { return centre + turn * Vec3{x * h.x, y * h.y, z * h.z}; };
        for (int axis = 0; axis < 3; ++axis)
            for (float s : {-1.0f, 1.0f}) {
                Polygon face;
                // The corners run round the perimeter, not in a zigzag, so the fan in polygon()
                // covers the face. Opposite faces come out with the wrong winding on one side,
                // which polygon() corrects.
                for (auto [a, b] : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}) {
                    if (axis == 0) face.push_back(at(s, a, b));
                    else if (axis == 1) face.push_back(at(a, s, b));
                    else face.push_back(at(a, b, s));
                }
                polygon(face, centroid(face) - centre);
            }
    }

    bool empty() const { return mesh_->positions.empty(); }
    std::shared_ptr<Mesh> mesh() { return mesh_; }

private:
    std::shared_ptr<Mesh> mesh_;
};

// An outline in metres, counter-clockwise in (z, y).
std::vector<Vec2> counterClockwise(std::vector<Vec2> outline) {
    // Shoelace sum, twice the signed area: the square from -1 to 1 gives 2 per edge, 8 in all. A
    // negative sum means clockwise.
    float area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(outline.begin(), outline.end());
    return outline;
}

// The faces of an outline extruded across x, narrowing linearly with height.
struct Prism {
    std::vector<Polygon> faces;
    // Reference point inside a convex outline; a face's centroid minus this point gives its
    // outward side.
    Vec3 centre;
};

Prism extrude(const std::vector<Vec2>& outline, float halfBottom, float halfTop) {
    float low = outline.front().y, high = low;
    for (Vec2 p : outline) low = std::min(low, p.y), high = std::max(high, p.y);
    // Width is linear in height, which keeps each side face planar. With the default body, 0.9 at
    // the bottom and 0.828 at the top give 0.864 halfway. A flat outline uses halfBottom, avoiding
    // a division by zero.
    auto halfAt = [&](float y) { return high > low ? halfBottom + (halfTop - halfBottom) * (y - low) / (high - low) : halfBottom; };
    Prism prism;
    Polygon right, left;
    for (Vec2 p : outline) {
        right.push_back({halfAt(p.y), p.y, p.x});
        left.push_back({-halfAt(p.y), p.y, p.x});
    }
    prism.centre = {0, centroid(right).y, centroid(right).z};
    prism.faces.push_back(right);
    prism.faces.push_back(left);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const std::size_t j = (i + 1) % outline.size();
        prism.faces.push_back({right[i], right[j], left[j], left[i]});
    }
    return prism;
}

void addPrism(Sheet& sheet, const Prism& prism) {
    for (const Polygon& f : prism.faces) sheet.polygon(f, centroid(f) - prism.centre);
}

// The part of a polygon on the side of the plane z = cut where `keep`(z) holds.
Polygon clipZ(const Polygon& p, float cut, bool keepBelow) {
    Polygon out;
    auto inside = [&](Vec3 v) { return keepBelow ? v.z <= cut : v.z >= cut; };
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec3 a = p[i], b = p[(i + 1) % p.size()];
        if (inside(a)) out.push_back(a);
        // The ends lie on different sides of the cut here, so b.z - a.z cannot be zero.
        if (inside(a) != inside(b)) out.push_back(lerp(a, b, (cut - a.z) / (b.z - a.z)));
    }
    return out;
}

// Glass inset into every cabin face that is not roof or floor, split by a pillar on the sides.
void addWindows(Sheet& glass, const Prism& cabin, float frame, float pillar) {
    for (const Polygon& f : cabin.faces) {
        const Vec3 out = centroid(f) - cabin.centre;
        Vec3 n = faceNormal(f);
        if (dot(n, out) < 0) n = -n;
        // Skips faces tilted less than about 32 degrees from horizontal. The default windscreen,
        // 0.36 m back over 0.6 m up, has n.y of about 0.51 and gets glass.
        if (std::fabs(n.y) > 0.85f) continue;
        const Vec3 c = centroid(f);
        Polygon pane;
        for (Vec3 v : f) {
            const Vec3 towards = c - v;
            // Moves each corner towards the centre; 1.41 is about the diagonal of a unit square,
            // so a square corner leaves roughly `frame` along both edges. The cap at 45% of the
            // distance keeps a wide frame from turning a small pane inside out.
            pane.push_back(v + towards.normalized() * std::min(frame * 1.41f, towards.length() * 0.45f) + n * kPaneLift);
        }
        if (pillar > 0 && std::fabs(n.x) > 0.7f) {
            // The halves stop half a pillar either side of the centre, so a 0.1 m pillar leaves
            // 0.05 m of paint each way. A pillar wider than the pane leaves nothing to draw.
            glass.polygon(clipZ(pane, c.z - pillar / 2, true), n);
            glass.polygon(clipZ(pane, c.z + pillar / 2, false), n);
        } else {
            glass.polygon(pane, n);
        }
    }
}

// Where a horizontal line at `y` crosses the outline: rearmost and foremost z.
std::pair<float, float> extentAt(const std::vector<Vec2>& outline, float y) {
    float rear = 1e9f, front = -1e9f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // Horizontal edges would divide by zero; their ends are still found through the
        // neighbouring edges. For an edge from (2, -0.08) to (1, 0.4), y = 0.16 is halfway, giving
        // z = 1.5.
        if ((a.y - y) * (b.y - y) > 0 || a.y == b.y) continue;
        const float z = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        rear = std::min(rear, z), front = std::max(front, z);
    }
    // No edge was crossed, so the starting extremes are replaced by mid-length.
    if (rear > front) rear = front = 0;
    return {rear, front};
}

void addChildren(SceneObject& parent, const std::map<std::string, std::shared_ptr<Material>>& materials,
                 const std::vector<CarMeshBuilder::Part>& parts) {
    for (const CarMeshBuilder::Part& p : parts)
        SceneObject::create(p.material, &parent)->addComponent<MeshRenderer>(p.mesh, materials.at(p.material));
}

}  // namespace

const std::vector<std::string>& CarLook::materialNames() {
    static const std::vector<std::string> names{"paint", "accent", "trim", "glass", "rim", "tyre", "lamp", "tail"};
    return names;
}

const Color* CarLook::material(const std::string& materialName) const {
    return const_cast<CarLook*>(this)->material(materialName);
}

Color* CarLook::material(const std::string& materialName) {
    // Paired by index with materialNames(): a new material must take the same position in both
    // lists.
    Color* colours[] = {&paint, &accent, &trim, &glass, &rim, &tyre, &lamp, &tail};
    const auto& names = materialNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == materialName) return colours[i];
    return nullptr;
}

bool CarLook::usableOutline(const std::vector<Vec2>& outline) {
    if (outline.size() < 3) return false;
    int sign = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()], c = outline[(i + 2) % outline.size()];
        // Cross product of two successive edges, whose sign tells which way the outline turns at
        // b. Straight corners are skipped, and a change of sign rejects the outline: the notch (1,
        // 1), (0, 0), (-1, 1) gives -2 where the corner before it gave +2. An outline with no turn
        // at all is rejected too.
        const float turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::fabs(turn) < 1e-6f) continue;
        const int s = turn > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

CarMeshBuilder::CarMeshBuilder(CarLook look) : look_(std::move(look)) {
    for (const std::string& name : CarLook::materialNames()) {
        // Reads look_, since the parameter has already been moved from.
        const Color c = *look_.material(name);
        auto m = Material::create(c, look_.name + " " + name);
        // Lamps glow a little, so they read as lamps in the shade too.
        if (name == "lamp" || name == "tail") m->emissive = {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1};
        materials_[name] = std::move(m);
    }
}

std::vector<CarMeshBuilder::Part> CarMeshBuilder::bodyMeshes() const {
    const CarLook& k = look_;
    const Vec3 half = k.body * 0.5f;
    std::map<std::string, Sheet> sheets;
    // Creates a material's sheet on first use and returns the same one afterwards, so free parts
    // join the body's mesh of that material. Map references survive later insertions.
    auto sheet = [&](const std::string& material) -> Sheet& {
        return sheets.try_emplace(material, k.name + " " + material).first->second;
    };

    std::vector<Vec2> hull;
    for (Vec2 p : k.hull) hull.push_back({p.x * half.z, p.y * half.y});
    hull = counterClockwise(hull);
    addPrism(sheet("paint"), extrude(hull, half.x, half.x * k.hullTaper));

    std::vector<Vec2> cabinOutline;
    // The cabin's base rests on the body's top. By default (0.6, 1) becomes z = 0.6 * 0.9 - 0.4 =
    // 0.14 and y = 0.4 + 0.6 = 1.0.
    for (Vec2 p : k.cabinOutline) cabinOutline.push_back({p.x * k.cabin.z * 0.5f - k.cabinSetBack, half.y + p.y * k.cabin.y});
    const Prism cabin = extrude(counterClockwise(cabinOutline), k.cabin.x * 0.5f, k.cabin.x * 0.5f * k.roofTaper);
    addPrism(sheet("paint"), cabin);
    addWindows(sheet("glass"), cabin, k.windowFrame, k.pillar);

    const float halfAtTop = half.x * k.hullTaper;
    // Repeats the taper used by extrude() for a hull filling the body box's height, so lamps and
    // bumpers follow the narrowing sides. At the default lamp height, 0.12 m, it gives about 0.853
    // m.
    auto halfWidthAt = [&](float y) { return half.x + (halfAtTop - half.x) * (y + half.y) / k.body.y; };
    const float lampY = k.lampY * half.y;
    const auto [lampRear, lampFront] = extentAt(hull, lampY);
    const float lampX = halfWidthAt(lampY) - k.lampSize.x * 0.5f - 0.06f;
    const Vec3 lamp{k.lampSize.x, k.lampSize.y, 0.06f};
    for (float side : {-1.0f, 1.0f}) {
        // The box is 0.06 m deep and centred 0.01 m inside the hull's end, so 0.02 m shows and the
        // rest is sunk in.
        sheet("lamp").box({side * lampX, lampY, lampFront - 0.01f}, lamp);
        sheet("tail").box({side * lampX, lampY, lampRear + 0.01f}, lamp);
    }
    // Fills the space between the lamps less 0.06 m each side, about 0.87 m by default; with too
    // little room it is left out.
    const float grille = 2 * (lampX - k.lampSize.x * 0.5f) - 0.12f;
    if (grille > 0.1f) sheet("trim").box({0, lampY, lampFront - 0.01f}, {grille, k.lampSize.y * 0.8f, 0.05f});

    const float bumperY = k.bumperY * half.y;
    const auto [bumperRear, bumperFront] = extentAt(hull, bumperY);
    // Centred on the hull's end, so half of the doubled depth stands out by bumperDepth and half
    // is buried.
    const Vec3 bumper{2 * halfWidthAt(bumperY) + 0.04f, k.bumperHeight, 2 * k.bumperDepth};
    sheet("trim").box({0, bumperY, bumperFront}, bumper);
    sheet("trim").box({0, bumperY, bumperRear}, bumper);

    for (const CarLook::Part& p : k.parts) {
        // Skipping unknown names also keeps addChildren() from throwing in materials.at().
        if (!k.material(p.material)) continue;
        sheet(p.material).box(p.at, p.size, Quat::angleAxis(p.pitch, Vec3::right()));
    }

    std::vector<Part> out;
    for (auto& [material, s] : sheets)
        if (!s.empty()) out.push_back({material, s.mesh()});
    return out;
}

std::vector<CarMeshBuilder::Part> CarMeshBuilder::wheelMeshes(float radius, float width, bool left) const {
    const float outer = left ? -1.0f : 1.0f, half = width * 0.5f;
    auto circle = [](float x, float r, int i) {
        // Index kWheelSegments comes back to the angle of index 0, which closes the last segment.
        const float a = 2 * kPi * static_cast<float>(i) / kWheelSegments;
        return Vec3{x, r * std::cos(a), r * std::sin(a)};
    };
    Sheet tyre(look_.name + " tyre"), rim(look_.name + " rim");
    Polygon inside, outside;
    for (int i = 0; i < kWheelSegments; ++i) {
        const Vec3 a = circle(-half, radius, i), b = circle(-half, radius, i + 1);
        const Vec3 c = circle(half, radius, i + 1), d = circle(half, radius, i);
        // Subtracting the axle point at the same x leaves a purely radial outward direction.
        tyre.polygon({a, b, c, d}, (a + b) * 0.5f - Vec3{-half, 0, 0});
        inside.push_back(circle(-half, radius, i));
        outside.push_back(circle(half, radius, i));
    }
    tyre.polygon(inside, {-1, 0, 0});
    tyre.polygon(outside, {1, 0, 0});

    // A ring, a hub and spokes standing just proud of the outer sidewall, so the turning shows.
    const float face = outer * (half + 0.012f);
    const float ringOuter = radius * 0.74f, ringInner = radius * 0.62f, depth = 0.02f;
    for (int i = 0; i < kWheelSegments; ++i) {
        const Polygon band{circle(face, ringInner, i), circle(face, ringOuter, i), circle(face, ringOuter, i + 1),
                           circle(face, ringInner, i + 1)};
        rim.polygon(band, {outer, 0, 0});
    }
    // The hub is twice as deep as the spokes: its back sits 0.008 m inside the sidewall, while the
    // spokes clear it by 0.002 m.
    rim.box({face, 0, 0}, {depth * 2, radius * 0.36f, radius * 0.36f});
    const int spokes = std::max(1, look_.spokes);
    for (int i = 0; i < spokes; ++i) {
        const Quat turn = Quat::angleAxis(360.0f * static_cast<float>(i) / static_cast<float>(spokes), Vec3::right());
        // The same turn places and orients the spoke. It spans 0.17 to 0.63 of the radius, from
        // within the hub to just past the ring's inner edge at 0.62, so no gap shows.
        rim.box(Vec3{face, 0, 0} + turn * Vec3{0, radius * 0.4f, 0}, {depth, radius * 0.46f, radius * 0.13f}, turn);
    }
    return {{"tyre", tyre.mesh()}, {"rim", rim.mesh()}};
}

SceneObject* CarMeshBuilder::buildBody(SceneObject& parent) const {
    SceneObject* body = SceneObject::create("Body", &parent);
    addChildren(*body, materials_, bodyMeshes());
    return body;
}

// Meshes are built afresh on each call; only the materials are shared between wheels. The wheel is
// centred on the pivot's origin, so turning the pivot about x spins it in place.
void CarMeshBuilder::buildWheel(SceneObject& pivot, float radius, float width, bool left) const {
    addChildren(pivot, materials_, wheelMeshes(radius, width, left));
}

}  // namespace engine
