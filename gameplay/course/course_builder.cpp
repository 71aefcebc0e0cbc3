/*
 * Builds the scene objects of a course from its list of elements. build() clears the state of the
 * last build, settles ground height, sky, sun and ground, then sends each element through
 * buildElement() to the builder for its kind. A builder places an object under root_, gives it
 * colliders and visuals from the shared palette_, and hands gameplay pieces to the matching hook
 * if one is set. Numbers 0 to 2 of a placed element are its position; what the later ones mean
 * depends on the kind, so each builder reads them its own way.
 */
#include "gameplay/course/course_builder.h"

#include <map>
#include <utility>

#include <algorithm>
#include <cmath>

#include "engine/io/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/convex_mesh_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "gameplay/course/course_meshes.h"
#include "gameplay/course/course_sky.h"
#include "gameplay/decoration/course_scenery.h"

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using K = CourseElementKind;

namespace {

// In metres, added on every side of the course together with the length of its longest piece.
constexpr float kGroundMargin = 150.0f;
constexpr float kRailHeight = 1.0f;  // above a car's nose, so a nose that meets the rail cannot climb it
constexpr float kSpawnClearance = 1.0f;  // m above the road of a checkpoint's marker
constexpr float kTightBendDegreesPerMetre = 1.0f;  // a bend turning faster gets its racing line
constexpr float kRailWidth = 0.3f;
constexpr int kProfileSteps = 24;
// Ramps sit this far into the road so their entry edge never stands proud of it.
constexpr float kRampSink = 0.01f;

std::shared_ptr<Material> flat(Color c, const char* name) { return Material::create(c, name); }

// The glow is 60 % of the colour itself, so the piece keeps its hue: a red of 0.95 emits 0.57.
std::shared_ptr<Material> glowing(Color c, const char* name) {
    auto m = Material::create(c, name);
    m->emissive = {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1};
    return m;
}

std::shared_ptr<Material> textured(std::shared_ptr<engine::Texture> t, const char* name) {
    auto m = Material::create({1, 1, 1, 1}, name);
    m->texture = std::move(t);
    return m;
}

Quat yawPitchRoll(float yaw, float climb = 0, float roll = 0) {
    // The engine's pitch lowers the nose; course files climb with a positive pitch.
    return Quat::euler(-climb, yaw, roll);
}

// A trigger reports what enters it without blocking it, so a car drives straight through. `center`
// is relative to `o`.
void addTrigger(SceneObject& o, Vec3 size, Vec3 center = {}) {
    o.addComponent<engine::BoxCollider>(size, center)->setTrigger(true);
}

}  // namespace

// The meshes and materials that the pieces of one build share. build() makes a new palette before
// it builds anything, since the builders use palette_ without checking it.
struct CourseBuilder::Palette {
    std::shared_ptr<Mesh> box = Mesh::box(), cylinder = Mesh::cylinder(16), plane = Mesh::plane(1);
    std::shared_ptr<Material> grass = textured(CourseMeshes::grass(), "Grass");
    std::shared_ptr<Material> asphalt = flat({0.22f, 0.22f, 0.24f, 1}, "Asphalt");
    std::shared_ptr<Material> roadTop = textured(CourseMeshes::asphalt(), "RoadSurface");
    std::shared_ptr<Material> arenaFloor = textured(CourseMeshes::surface("ArenaFloor", {0.3f, 0.3f, 0.32f, 1}), "ArenaFloor");
    std::map<std::pair<float, float>, std::shared_ptr<Mesh>> slabs;  // road decks by length and width
    std::shared_ptr<Material> kerb = flat({0.85f, 0.85f, 0.82f, 1}, "Kerb");
    std::shared_ptr<Material> ramp = flat({0.95f, 0.55f, 0.12f, 1}, "Ramp");
    std::shared_ptr<Material> flipRamp = flat({0.75f, 0.25f, 0.85f, 1}, "FlipRamp");
    std::shared_ptr<Material> concrete = flat({0.62f, 0.62f, 0.60f, 1}, "Concrete");
    std::shared_ptr<Material> rail = flat({0.80f, 0.15f, 0.12f, 1}, "Rail");
    std::shared_ptr<Material> arch = glowing({0.15f, 0.45f, 0.95f, 1}, "Checkpoint");
    std::shared_ptr<Material> chequer = textured(CourseMeshes::chequer(8, 2), "Chequer");
    std::shared_ptr<Material> lava = glowing({0.95f, 0.18f, 0.05f, 1}, "Lava");
    std::shared_ptr<Material> water = glowing({0.10f, 0.35f, 0.80f, 1}, "Water");
    std::shared_ptr<Material> hurdle = textured(CourseMeshes::stripes(), "Hurdle");
    std::shared_ptr<Material> coin = glowing({1.0f, 0.82f, 0.10f, 1}, "Coin");
    std::shared_ptr<Material> slowZone = glowing({0.35f, 0.55f, 1.0f, 1}, "SlowMotion");
    std::shared_ptr<Material> releaseZone = glowing({0.30f, 0.95f, 0.40f, 1}, "Release");
    std::shared_ptr<Material> nitro = glowing({0.10f, 0.90f, 0.95f, 1}, "Nitro");
    std::shared_ptr<Material> decor = flat({0.95f, 0.90f, 0.30f, 1}, "Decor");
    std::shared_ptr<Material> signBoard = flat({0.08f, 0.08f, 0.10f, 1}, "ChevronBoard");
    std::shared_ptr<Material> signArrow = glowing({1.0f, 0.78f, 0.08f, 1}, "ChevronArrow");
    std::shared_ptr<Material> racingLine = glowing({0.55f, 1.0f, 0.6f, 1}, "RacingLine");
};

CourseBuilder::CourseBuilder(CourseHooks hooks) : hooks_(std::move(hooks)) {}

// Starts over on each call: path_, spawn_ and the counters describe the latest build only, and the
// numbers in object names begin at 1 again.
SceneObject* CourseBuilder::build(const CourseData& course, SceneObject* parent, const std::string& rootName) {
    palette_ = std::make_shared<Palette>();
    path_.clear();
    spawn_ = nullptr;
    checkpoints_ = hurdles_ = coins_ = zones_ = nitros_ = pieces_ = decors_ = 0;
    root_ = SceneObject::create(rootName, parent);
    groundY_ = 0;
    // Without a Ground element the ground lies at 0; with several, the last one counts. This runs
    // before the pieces are built because bridge pillars and decor stands reach down to groundY_,
    // wherever the Ground line comes in the course.
    for (const CourseElement* g : course.elementsOf(K::Ground)) groundY_ = g->number(0);
    CourseSky::apply(course.skyName());
    buildSun(course.skyName());
    buildGround(course);
    for (const CourseElement& e : course.elements()) buildElement(e);
    auto* scenery = root_->addComponent<CourseScenery>();
    // The scenery gets its own copy, so it does not depend on how long the caller keeps `course`.
    scenery->course = std::make_shared<CourseData>(course);
    scenery->groundY = groundY_;
    engine::Log::info("Course built: " + course.source() + " (" + std::to_string(course.elements().size()) +
                      " elements, " + std::to_string(checkpoints_) + " checkpoints, " + std::to_string(coins_) +
                      " coins)");
    return root_;
}

void CourseBuilder::buildElement(const CourseElement& e) {
    switch (e.kind) {
        case K::Ground: case K::Sky: break;  // taken before the pieces
        case K::Spawn: buildSpawn(e); break;
        case K::Road: buildRoad(e); break;
        case K::Curve: buildCurve(e); break;
        case K::Ramp: case K::Kicker: case K::Landing: case K::Flip: buildProfiled(e); break;
        case K::Bridge: buildBridge(e); break;
        case K::Wall: buildWall(e); break;
        case K::Checkpoint: buildCheckpoint(e); break;
        case K::Finish: buildFinish(e); break;
        case K::Fail: buildFail(e); break;
        case K::Hurdle: buildHurdle(e); break;
        case K::Coin: buildCoin(e); break;
        case K::SlowMotion: case K::Release: case K::CameraZone: buildZone(e); break;
        case K::Nitro: buildNitro(e); break;
        case K::Path: {
            // A point with no speed of its own takes that of the point before it, and the first
            // falls back to kDefaultPathSpeed. Speeds of 20, none and 30 are stored as 20, 20 and
            // 30, so the order of the path elements matters.
            const float previous = path_.empty() ? kDefaultPathSpeed : path_.back().speed;
            path_.push_back({e.position(), e.numbers.size() > 3 ? e.number(3) : previous});
            break;
        }
        case K::Decor: buildDecor(e); break;
        case K::Prop: break;  // dressed with the rest of the scenery when the course is shown
    }
}

// Raises the counter before using it, so names begin at 1 and the counter ends as the number of
// pieces. Roads, curves, ramps, bridges and walls share pieces_, so their numbers run on across
// kinds: a road followed by a curve gives "Road 1" and "Curve 2".
std::string CourseBuilder::numbered(const std::string& base, int& counter) {
    return base + " " + std::to_string(++counter);
}

// Position and rotation are relative to root_, so the whole course moves with its parent.
SceneObject* CourseBuilder::place(const std::string& name, Vec3 position, Quat rotation) {
    SceneObject* o = SceneObject::create(name, root_);
    o->transform().setLocalPosition(position);
    o->transform().setLocalRotation(rotation);
    return o;
}

// Only draws: it adds no collider, so whatever is made here alone never touches the car. The scale
// is set on this child and leaves the parent's own colliders alone.
SceneObject* CourseBuilder::visual(SceneObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                                   std::shared_ptr<Material> material, Vec3 localPosition, Vec3 localScale,
                                   Quat localRotation) {
    SceneObject* o = SceneObject::create(name, &parent);
    o->transform().setLocalPosition(localPosition);
    o->transform().setLocalRotation(localRotation);
    o->transform().setLocalScale(localScale);
    o->addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// The object itself stays unscaled: the collider takes `size` directly, and only the mesh child is
// stretched to match. This relies on the palette's box being one unit along each edge.
SceneObject* CourseBuilder::solidBox(SceneObject& parent, const std::string& name, Vec3 localCenter, Vec3 size,
                                     std::shared_ptr<Material> material, Quat localRotation) {
    SceneObject* o = SceneObject::create(name, &parent);
    o->transform().setLocalPosition(localCenter);
    o->transform().setLocalRotation(localRotation);
    o->addComponent<engine::BoxCollider>(size);
    visual(*o, "Mesh", palette_->box, std::move(material), {}, size);
    return o;
}

// The sky decides the sun's height, colour and strength; its heading is the same for every sky.
void CourseBuilder::buildSun(const std::string& skyName) {
    CourseSkyLook look = CourseSky::look(skyName);
    SceneObject* sun = place("Sun", {}, Quat::euler(look.sunPitch, 35, 0));
    auto* light = sun->addComponent<engine::Light>();
    light->color = look.sunColor;
    light->intensity = look.sunIntensity;
}

// Lays one flat slab under the whole course. It takes the bounds of the element positions and
// widens them, since a piece can reach well beyond its position. The bounds start at the origin,
// so the origin is always covered.
void CourseBuilder::buildGround(const CourseData& course) {
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};
    float longest = 0;
    for (const CourseElement& e : course.elements()) {
        if (e.kind == K::Ground || e.kind == K::Sky) continue;
        Vec3 p = e.position();
        lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
        // For the kinds left out, number 3 is not a size: on a path it is a speed, on a spawn or
        // nitro a heading. A curve counts with twice its radius, the farthest its centre line can
        // get from where it starts.
        if (e.kind != K::Coin && e.kind != K::Path && e.kind != K::Spawn && e.kind != K::Nitro)
            longest = std::max(longest, std::max(e.number(3), e.kind == K::Curve ? 2 * e.number(4) : 0.0f));
    }
    const float margin = kGroundMargin + longest;
    // With x positions from -50 to 200 and a longest piece of 100 m, the margin is 250 and the
    // slab is 250 + 500 = 750 m wide around x = 75, so it runs from -300 to 450.
    const Vec3 size{hi.x - lo.x + 2 * margin, 1, hi.z - lo.z + 2 * margin};
    // The top lies 2 cm below groundY_, so a road laid at ground height does not share a plane
    // with the grass and flicker. The box is 1 m thick and is lowered by half of that, which puts
    // its top at the object's origin.
    const Vec3 center{(lo.x + hi.x) * 0.5f, groundY_ - 0.02f, (lo.z + hi.z) * 0.5f};
    SceneObject* ground = place("Ground", center);
    ground->addComponent<engine::BoxCollider>(size, Vec3{0, -0.5f, 0});
    // Fog is computed per vertex: a fine grid keeps the far ground hazy.
    constexpr float kGrassTile = 12;  // m
    auto plane = CourseMeshes::tiled(*Mesh::plane(32), size.x / kGrassTile, size.z / kGrassTile);
    // Dividing by 10 suits a plane mesh 10 units wide, as it does wherever a plane is scaled in
    // these builders.
    visual(*ground, "Mesh", plane, palette_->grass, {}, {size.x / 10, 1, size.z / 10});
}

// A road's position is the middle of its top surface. Collider and deck are both lowered by half
// the thickness, so the height given in the course is the height the car drives at.
void CourseBuilder::buildRoad(const CourseElement& e) {
    const float length = e.number(3), width = e.number(4);
    SceneObject* road = place(numbered("Road", pieces_), e.position(), yawPitchRoll(e.number(5), e.number(6), e.number(7)));
    road->addComponent<engine::BoxCollider>(Vec3{width, kRoadThickness, length}, Vec3{0, -kRoadThickness / 2, 0});
    // A lane-wide deck shows one lane of the asphalt tile across; a wide floor (the arena) repeats
    // a plain surface both ways.
    constexpr float kFloorTile = 10;
    const bool floor = width > 40;
    // A floor of 60 by 80 m repeats its tile 6 times across and 8 times along, while a lane
    // stretches one tile over its whole width.
    const engine::Vec2 tiles = floor ? engine::Vec2{width / kFloorTile, length / kFloorTile}
                                     : engine::Vec2{1, length / CourseMeshes::kAsphaltTile};
    // Looking up a new size adds an empty entry, which is then filled. Length and width are enough
    // as the key because the thickness is constant and the tiling follows from these two; anything
    // else that shapes the slab would have to join the key.
    auto& deck = palette_->slabs[{length, width}];
    if (!deck) deck = CourseMeshes::slab({width, kRoadThickness, length}, tiles);
    visual(*road, "Mesh", deck, floor ? palette_->arenaFloor : palette_->roadTop, {0, -kRoadThickness / 2, 0}, {1, 1, 1});
    // The edge lines are 1 cm thick and rest on the road's surface. They have no collider, so the
    // wheels do not feel them.
    for (float side : {-1.0f, 1.0f})
        visual(*road, side < 0 ? "LeftLine" : "RightLine", palette_->box, palette_->kerb,
               {side * (width / 2 - 0.4f), 0.005f, 0}, {0.25f, 0.01f, length});
}

// Deck, rails, signs and racing line are all made from the same radius and angle in the curve's
// own space, so they follow one arc. The deck's mesh serves for both drawing and collision,
// whereas the rails are drawn from one mesh and collide through separate pieces.
void CourseBuilder::buildCurve(const CourseElement& e) {
    const float width = e.number(3), radius = e.number(4), angle = e.number(5);
    SceneObject* curve = place(numbered("Curve", pieces_), e.position(), yawPitchRoll(e.number(6)));
    auto deck = CourseMeshes::arcSlab(radius, angle, -width / 2, width / 2, -kRoadThickness, 0);
    curve->addComponent<engine::MeshCollider>(deck);
    curve->addComponent<engine::MeshRenderer>(deck, palette_->asphalt);
    for (float side : {-1.0f, 1.0f}) {
        const float inner = side * width / 2, outer = side * (width / 2 + kRailWidth);
        // The offsets run from left to right, so on the left rail the outer edge is the smaller
        // one: for a 10 m road, -5.3 comes before -5. The rail reaches down past the road's
        // surface to the underside of the deck and so covers its edge.
        auto rail = CourseMeshes::arcSlab(radius, angle, std::min(inner, outer), std::max(inner, outer),
                                          -kRoadThickness, kRailHeight);
        SceneObject* r = SceneObject::create(side < 0 ? "LeftRail" : "RightRail", curve);
        r->addComponent<engine::MeshRenderer>(rail, palette_->rail);
        addRailColliders(*r, radius, angle, inner, side);
    }
    // What the bend is like, told early: chevrons before and round its outside, and on a tight
    // one the line to drive.
    SceneObject* signs = SceneObject::create("Chevrons", curve);
    signs->addComponent<engine::MeshRenderer>(CourseMeshes::bendSigns(radius, angle, width, false), palette_->signBoard);
    SceneObject::create("Arrows", signs)
        ->addComponent<engine::MeshRenderer>(CourseMeshes::bendSigns(radius, angle, width, true), palette_->signArrow);
    if (std::fabs(angle) / radius >= kTightBendDegreesPerMetre)
        SceneObject::create("RacingLine", curve)
            ->addComponent<engine::MeshRenderer>(CourseMeshes::racingLine(radius, angle, width), palette_->racingLine);
}

// `faceOffset` is where the rail's road-side face lies, measured sideways from the centre line,
// and `side` is -1 for the left rail and 1 for the right. The colliders become children of the
// rail, one per step of the arc.
void CourseBuilder::addRailColliders(SceneObject& rail, float radius, float angle, float faceOffset, float side) {
    // A bend's rail collides with flat upright faces where it is drawn, so it pushes a car back
    // across the road and never up, and with no seam a car sliding along could catch on:
    //  - on the outside of the bend, one box per drawn piece, each running on past its
    //    neighbour's start, its end hidden behind the neighbour's face;
    //  - on the inside, where a box running on would stand proud of the next one's face, one
    //    convex solid per piece whose face runs on over both neighbours bending back into the
    //    rail, so each end lies behind the neighbour's face.
    // Nearly frictionless: a car pressed against the rail by the bend keeps most of its speed.
    const engine::PhysicsMaterial slippery{0.3f, 0, 0};
    // A positive angle bends to the right, which makes the left rail (-1) the outside one; a
    // negative angle swaps them.
    const bool outside = side * angle < 0;
    const int steps = CourseMeshes::arcSteps(angle);
    const float height = kRailHeight + kRoadThickness;
    auto at = [&](int i, float offset) {
        return CourseMeshes::arcPoint(radius, angle, static_cast<float>(i) / static_cast<float>(steps), offset);
    };
    if (!outside) {
        constexpr float kTuck = 0.1f;  // m a solid's face bends back by over each neighbour
        for (int i = 0; i < steps; ++i) {
            auto hull = std::make_shared<Mesh>();
            hull->name = "RailPiece";
            // Piece i covers points i and i + 1 and reaches one point further each way where there
            // is one. With 6 steps, piece 2 uses points 1 to 4: points 2 and 3 lie on the face, 1
            // and 4 are set 0.1 m back into the rail. Piece 0 has no earlier neighbour and uses
            // points 0 to 2.
            for (int j = std::max(0, i - 1); j <= std::min(steps, i + 2); ++j) {
                const float face = faceOffset + (j < i || j > i + 1 ? side * kTuck : 0.0f);
                // Four corners per point, front and back at the bottom and top, so a solid has at
                // most 16. Only positions are filled in; the convex collider is made from those.
                for (float offset : {face, faceOffset + side * kRailWidth})
                    for (float y : {-kRoadThickness, kRailHeight}) hull->positions.push_back(at(j, offset) + Vec3{0, y, 0});
            }
            SceneObject* piece = SceneObject::create("Segment " + std::to_string(i + 1), &rail);
            piece->addComponent<engine::ConvexMeshCollider>(hull)->setMaterial(slippery);
        }
        return;
    }
    constexpr float kOverlap = 1.0f;  // m
    for (int i = 0; i < steps; ++i) {
        const Vec3 a = at(i, faceOffset), b = at(i + 1, faceOffset);
        const Vec3 along = (b - a).normalized();
        // The cross product is level and square to the piece but may point either way. Comparing
        // it with a point 1 m further out turns it away from the road, so that the box can be
        // moved back by half its width and keep its front on the drawn face.
        Vec3 away = cross(Vec3::up(), along);
        if (engine::dot(away, at(i, faceOffset + side) - a) < 0) away = -away;
        // The first piece is not lengthened backwards nor the last one forwards, or they would
        // stick out beyond the bend onto the joining road. For a 5 m chord, the first of several
        // pieces becomes 6 m long with its middle moved 0.5 m ahead; one between two others
        // becomes 7 m and stays centred.
        const float before = i > 0 ? kOverlap : 0.0f, after = i + 1 < steps ? kOverlap : 0.0f;
        const Vec3 middle = (a + b) * 0.5f + along * ((after - before) * 0.5f);
        SceneObject* piece = SceneObject::create("Segment " + std::to_string(i + 1), &rail);
        // Puts the top of the box at kRailHeight and its bottom at the underside of the deck, like
        // the drawn rail.
        piece->transform().setLocalPosition(middle + away * (kRailWidth / 2) + Vec3{0, kRailHeight - height / 2, 0});
        piece->transform().setLocalRotation(Quat::lookRotation(along));
        piece->addComponent<engine::BoxCollider>(Vec3{kRailWidth, height, distance(a, b) + before + after})
            ->setMaterial(slippery);
    }
}

// Builds the pieces whose height changes along their length. A profile gives the height at s, from
// 0 at the entry to 1 at the far end. For a height of 4 m, halfway along a ramp is at 2 m, while a
// kicker, a flip ramp and a landing are all at 1 m there.
void CourseBuilder::buildProfiled(const CourseElement& e) {
    const float length = e.number(3), width = e.number(4), height = e.number(5);
    CourseMeshes::HeightProfile profile;
    std::string name = "Ramp";
    auto material = palette_->ramp;
    switch (e.kind) {
        case K::Ramp:  // smoothstep: level at both ends, so it joins a road above and below
            profile = [height](float s, float) { return height * s * s * (3 - 2 * s); };
            break;
        case K::Landing:
            name = "Landing";
            // Starts at full height and flattens out to level ground, the mirror image of a
            // kicker.
            profile = [height](float s, float) { return height * (1 - s) * (1 - s); };
            break;
        default:  // kicker: level entry, curving up to the take-off slope; a flip ramp's lip rolls the car
            name = e.kind == K::Flip ? "FlipRamp" : "Kicker";
            if (e.kind == K::Flip) material = palette_->flipRamp;
            // The slope at the lip is 2 * height / length: 3 m over 12 m leaves at 0.5, about 27
            // degrees.
            profile = [height](float s, float) { return height * s * s; };
            break;
    }
    // A negative height makes a piece that goes down. The underside is then measured from its
    // lowest point, so the solid keeps its thickness there: -3 m puts it at -3 - kRoadThickness.
    const float bottom = std::min(0.0f, height) - kRoadThickness;
    auto mesh = CourseMeshes::profiled(length, width, bottom, kProfileSteps, profile);
    SceneObject* piece = place(numbered(name, pieces_), e.position() - Vec3{0, kRampSink, 0}, yawPitchRoll(e.number(6)));
    piece->addComponent<engine::MeshCollider>(mesh);
    piece->addComponent<engine::MeshRenderer>(mesh, material);
    if (e.kind == K::Flip) {
        // The car passes through this on its way off the top.
        SceneObject* lip = SceneObject::create("Lip", piece);
        // The trigger is 2 m long and centred 0.5 m before the end, so it runs from 1.5 m before
        // the lip to 0.5 m past it. For a rising ramp it reaches from 1.5 m below the entry to 1.5
        // m above the lip.
        lip->transform().setLocalPosition({0, height / 2, length - 0.5f});
        addTrigger(*lip, {width + 1, height + 3, 2});
        if (hooks_.onFlipRamp) hooks_.onFlipRamp(*lip, e);
    }
}

// As with a road, the position is the middle of the deck's top surface. Rails and pillars are
// children of the bridge and are therefore placed in its turned space.
void CourseBuilder::buildBridge(const CourseElement& e) {
    const float length = e.number(3), width = e.number(4);
    const float deck = 0.6f;
    SceneObject* bridge = place(numbered("Bridge", pieces_), e.position(), yawPitchRoll(e.number(5), e.number(6)));
    bridge->addComponent<engine::BoxCollider>(Vec3{width, deck, length}, Vec3{0, -deck / 2, 0});
    visual(*bridge, "Deck", palette_->box, palette_->concrete, {0, -deck / 2, 0}, {width, deck, length});
    // Each rail stands just outside the deck, its inner face on the deck's edge, so the full width
    // stays free to drive on. On a 10 m deck the rails fill 5.0 to 5.3 m from the middle.
    for (float side : {-1.0f, 1.0f})
        solidBox(*bridge, side < 0 ? "LeftRail" : "RightRail", {side * (width + kRailWidth) / 2, kRailHeight / 2, 0},
                 {kRailWidth, kRailHeight, length}, palette_->rail);
    // Pillars stand on the ground; they are scenery under the deck.
    const int pillars = std::max(2, static_cast<int>(length / 20.0f) + 1);
    const Quat turn = bridge->transform().localRotation();
    // A 50 m bridge gets int(2.5) + 1 = 3 pillars, at -25, 0 and 25 m. The minimum of two also
    // keeps the division by pillars - 1 from dividing by zero.
    for (int i = 0; i < pillars; ++i) {
        const float z = -length / 2 + length * static_cast<float>(i) / static_cast<float>(pillars - 1);
        // The pillar's height is worked out in the course's space, where the ground is level, and
        // then turned back into the bridge's space. Applying the reverse turn to the pillar itself
        // keeps it upright however the bridge climbs.
        const Vec3 top = e.position() + turn * Vec3{0, -deck, z};
        const float tall = top.y - groundY_;
        // Leaves out pillars where the deck touches the ground, nearly does, or lies below it.
        if (tall <= 0.1f) continue;
        const Vec3 local = turn.conjugate() * (Vec3{top.x, groundY_ + tall / 2, top.z} - e.position());
        // The cylinder mesh is 2 units tall, hence the scale of tall / 2.
        visual(*bridge, "Pillar", palette_->cylinder, palette_->concrete, local, {1.2f, tall / 2, 1.2f}, turn.conjugate());
    }
}

// The position is the middle of the wall's foot, so collider and mesh are raised by half the
// height.
void CourseBuilder::buildWall(const CourseElement& e) {
    const float length = e.number(3), height = e.number(4);
    SceneObject* wall = place(numbered("Wall", pieces_), e.position(), yawPitchRoll(e.number(5)));
    wall->addComponent<engine::BoxCollider>(Vec3{0.5f, height, length}, Vec3{0, height / 2, 0});
    visual(*wall, "Mesh", palette_->box, palette_->rail, {0, height / 2, 0}, {0.5f, height, length});
}

void CourseBuilder::buildCheckpoint(const CourseElement& e) {
    const float width = e.number(3), height = e.number(4);
    // Taken before numbered() raises the counter, so the hook receives the same number as the
    // object's name. Read afterwards, checkpoints_ + 1 would be one too high.
    const int number = checkpoints_ + 1;
    // The marker, where a reset puts the car, floats at ride height: a car put back on the road's
    // surface would start inside the deck and be thrown out of it.
    const float base = -kSpawnClearance;
    SceneObject* cp = place(numbered("Checkpoint", checkpoints_), e.position() + Vec3::up() * kSpawnClearance,
                            yawPitchRoll(e.number(5)));
    // `base` brings the gate back down to the road: at a height of 5 m the trigger's middle is 1.5
    // m above the marker, and it reaches from 0 to 5 m above the road.
    addTrigger(*cp, {width, height, 2}, {0, base + height / 2, 0});
    for (float side : {-1.0f, 1.0f})
        solidBox(*cp, side < 0 ? "LeftPost" : "RightPost", {side * (width / 2 + 0.3f), base + height / 2, 0},
                 {0.6f, height, 0.6f}, palette_->arch);
    // The beam lies on top of the posts and is 1.2 m wider than the road, which takes it to their
    // outer faces.
    visual(*cp, "Beam", palette_->box, palette_->arch, {0, base + height + 0.3f, 0}, {width + 1.2f, 0.6f, 0.6f});
    if (hooks_.onCheckpoint) hooks_.onCheckpoint(*cp, number);
}

// A gate like a checkpoint's, but with its origin on the road and no number.
void CourseBuilder::buildFinish(const CourseElement& e) {
    const float width = e.number(3), height = 6.0f;
    SceneObject* finish = place("Finish", e.position(), yawPitchRoll(e.number(4)));
    addTrigger(*finish, {width, height, 2}, {0, height / 2, 0});
    for (float side : {-1.0f, 1.0f})
        solidBox(*finish, side < 0 ? "LeftPost" : "RightPost", {side * (width / 2 + 0.3f), height / 2, 0},
                 {0.6f, height, 0.6f}, palette_->kerb);
    // The banner faces the arriving car (-Z); the strip lies on the road.
    visual(*finish, "Banner", palette_->plane, palette_->chequer, {0, height, 0}, {(width + 1.2f) / 10, 1, 0.15f},
           Quat::euler(-90, 0, 0));
    // Raised 2 cm so that it does not share a plane with the road's surface. It is 2.5 m deep.
    visual(*finish, "Line", palette_->plane, palette_->chequer, {0, 0.02f, 0}, {width / 10, 1, 0.25f});
    if (hooks_.onFinish) hooks_.onFinish(*finish);
}

void CourseBuilder::buildFail(const CourseElement& e) {
    const Vec3 size{e.number(3), e.number(4), e.number(5)};
    // The volume lies across the road it guards, so it turns with it.
    const float yaw = e.numbers.size() > 6 ? e.number(6) : 0.0f;
    // The heading is optional, and a volume without one lies straight. The position is the middle
    // of the volume, not its floor.
    SceneObject* fail = place("Fail", e.position(), yawPitchRoll(yaw));
    addTrigger(*fail, size);
    // Any word but "water" gives lava. The surface is drawn 3 cm above the bottom of the volume.
    visual(*fail, "Floor", palette_->plane, e.word == "water" ? palette_->water : palette_->lava,
           {0, -size.y / 2 + 0.03f, 0}, {size.x / 10, 1, size.z / 10});
    if (hooks_.onFail) hooks_.onFail(*fail);
}

// The position is the centre of the box, so a 2 m high hurdle that stands on the road has to be
// given 1 m above it.
void CourseBuilder::buildHurdle(const CourseElement& e) {
    const Vec3 size{e.number(3), e.number(4), e.number(5)};
    SceneObject* hurdle = place(numbered("Hurdle", hurdles_), e.position(), yawPitchRoll(e.number(6)));
    hurdle->setTag("Hurdle");
    hurdle->addComponent<engine::BoxCollider>(size);
    // Moving hurdles are kinematic, so whatever moves them pushes the car instead of passing through.
    if (e.word != "static") hurdle->addComponent<engine::Rigidbody>()->setKinematic(true);
    visual(*hurdle, "Mesh", palette_->box, palette_->hurdle, {}, size);
    // The hook gets the element as well, since its word and numbers tell more about the hurdle
    // than the object does.
    if (hooks_.onHurdle) hooks_.onHurdle(*hurdle, e);
}

void CourseBuilder::buildCoin(const CourseElement& e) {
    SceneObject* coin = place(numbered("Coin", coins_), e.position());
    coin->setTag("coin");
    coin->addComponent<engine::SphereCollider>(1.0f)->setTrigger(true);
    // Standing on edge, so spinning the coin object about its up axis turns the face.
    visual(*coin, "Mesh", palette_->cylinder, palette_->coin, {}, {1.2f, 0.08f, 1.2f}, Quat::euler(90, 0, 0));
    if (hooks_.onCoin) hooks_.onCoin(*coin);
}

// Builds the three kinds of trigger volume, which share one run of numbers. Number 6 is the
// heading of a slow-motion or release zone, but for a camera zone it is a value for the hook, so a
// camera zone is never turned.
void CourseBuilder::buildZone(const CourseElement& e) {
    const Vec3 size{e.number(3), e.number(4), e.number(5)};
    const int number = ++zones_;
    const char* base = e.kind == K::SlowMotion ? "SlowMotion" : e.kind == K::Release ? "Release" : "CameraZone";
    const Quat turn = e.kind == K::CameraZone ? Quat{} : yawPitchRoll(e.number(6));
    SceneObject* zone = place(std::string(base) + " " + std::to_string(number), e.position(), turn);
    addTrigger(*zone, size);
    // Returns before the marker is made, so a camera zone stays invisible to the player.
    if (e.kind == K::CameraZone) {
        if (hooks_.onCameraZone) hooks_.onCameraZone(*zone, e.number(6), e.number(7));
        return;
    }
    // A strip across the full width in the middle of the zone, 1 m deep and 3 cm above its floor.
    visual(*zone, "Marker", palette_->plane, e.kind == K::SlowMotion ? palette_->slowZone : palette_->releaseZone,
           {0, -size.y / 2 + 0.03f, 0}, {size.x / 10, 1, 0.1f});
    if (e.kind == K::SlowMotion && hooks_.onSlowMotion) hooks_.onSlowMotion(*zone);
    if (e.kind == K::Release && hooks_.onRelease) hooks_.onRelease(*zone);
}

void CourseBuilder::buildNitro(const CourseElement& e) {
    SceneObject* nitro = place(numbered("Nitro", nitros_), e.position(), yawPitchRoll(e.number(3)));
    // The trigger stands on the road, from 0 to 2 m high. Pad and arrow are drawn only, so the car
    // rolls over them without a bump.
    addTrigger(*nitro, {3, 2, 3}, {0, 1, 0});
    visual(*nitro, "Pad", palette_->box, palette_->nitro, {0, 0.03f, 0}, {2.5f, 0.05f, 2.5f});
    // Rests on top of the pad, which ends at 5.5 cm, and is moved towards +Z, the way the nitro
    // faces.
    visual(*nitro, "Arrow", palette_->box, palette_->kerb, {0, 0.07f, 0.3f}, {0.5f, 0.03f, 1.6f});
    if (hooks_.onNitro) hooks_.onNitro(*nitro);
}

void CourseBuilder::buildSpawn(const CourseElement& e) {
    // An earlier spawn stays in the scene and its hook has already been called; only spawn_ moves
    // on to the new one.
    if (spawn_) engine::Log::warning("Course line " + std::to_string(e.line) + ": a second spawn; the last one counts");
    spawn_ = place("Spawn", e.position(), yawPitchRoll(e.number(3)));
    if (hooks_.onSpawn) hooks_.onSpawn(*spawn_);
}

// Makes two separate objects: a stand on the ground that stays still, and a moving part with its
// origin at the element's position. Only the moving part goes to the hook, and as it is no child
// of the stand, turning it leaves the stand alone.
void CourseBuilder::buildDecor(const CourseElement& e) {
    const float size = e.number(3);
    const Vec3 at = e.position();
    const int number = ++decors_;
    const std::string base = "Decor " + std::to_string(number);
    SceneObject* stand = place(base + " Stand", {at.x, groundY_, at.z});
    // Keeps the stand at least 0.5 m tall, even when the element is placed at ground level or
    // below.
    const float tall = std::max(0.5f, at.y - groundY_);
    SceneObject* moving = nullptr;
    if (e.word == "spinner") {
        // A windmill: a post and a rotor facing along Z; the rotor is what spins.
        visual(*stand, "Post", palette_->cylinder, palette_->concrete, {0, tall / 2, 0}, {0.6f, tall / 2, 0.6f});
        moving = place(base, at);
        // Two crossed bars as long as `size`, set 0.4 m in front of the post's axis so that they
        // turn clear of it.
        visual(*moving, "BladeA", palette_->box, palette_->decor, {0, 0, -0.4f}, {size, size * 0.12f, 0.2f});
        visual(*moving, "BladeB", palette_->box, palette_->decor, {0, 0, -0.4f}, {size * 0.12f, size, 0.2f});
    } else {
        // A hanging sign on a frame; the sign swings about its pivot at the top.
        for (float side : {-1.0f, 1.0f})
            visual(*stand, "Post", palette_->box, palette_->concrete, {side * size * 0.6f, tall / 2, 0}, {0.3f, tall, 0.3f});
        visual(*stand, "Beam", palette_->box, palette_->concrete, {0, tall, 0}, {size * 1.3f, 0.3f, 0.3f});
        moving = place(base, at);
        // With a size of 2 the arm hangs from the pivot down to -1.2 m, and the board continues
        // from there to -2 m.
        visual(*moving, "Arm", palette_->box, palette_->concrete, {0, -size * 0.3f, 0}, {0.1f, size * 0.6f, 0.1f});
        visual(*moving, "Sign", palette_->box, palette_->decor, {0, -size * 0.8f, 0}, {size, size * 0.4f, 0.1f});
    }
    if (hooks_.onDecor) hooks_.onDecor(*moving, e);
}
