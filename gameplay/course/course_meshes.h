#pragma once
// Procedural meshes of the course pieces that the engine's primitives do not cover: solid ramps
// with a height profile, flat arcs, and the chequered finish texture. Every face has its own
// vertices, wound clockwise seen from outside.
#include <functional>
#include <memory>
#include <string>

#include "engine/image/texture.h"
#include "engine/render/mesh.h"

class CourseMeshes {
public:
    // Height above the base at s along (0 entry .. 1 exit) and u across (0 left .. 1 right).
    using HeightProfile = std::function<float(float s, float u)>;
    // A solid from z = 0 to `length`, x = -width/2 .. width/2, between y = `bottom` and the profile.
    static std::shared_ptr<engine::Mesh> profiled(float length, float width, float bottom, int steps,
                                                  const HeightProfile& top);
    // A slab following an arc that starts at the origin heading +Z and turns by `angleDegrees`
    // (> 0 to the right) around a centre `radius` to the side; it spans lateral offsets
    // `fromOffset` .. `toOffset` (> 0 to the right of the centre line) and heights bottom .. top.
    static std::shared_ptr<engine::Mesh> arcSlab(float radius, float angleDegrees, float fromOffset, float toOffset,
                                                 float bottom, float top);
    // How many straight pieces an arc turning `angleDegrees` is drawn with.
    static int arcSteps(float angleDegrees);
    // The point of that arc at `t` (0 .. 1) and lateral offset, and its heading there (degrees).
    static engine::Vec3 arcPoint(float radius, float angleDegrees, float t, float offset);
    static float arcHeading(float angleDegrees, float t) { return angleDegrees * t; }
    // Marks of a bend of that arc on a road `width` wide, in the arc's frame:
    //   racingLine  a dashed stripe on the road from the outside at the entry to the inside at
    //               the apex and out again;
    //   bendSigns   chevron boards on posts beyond the outer edge, two before the bend and some
    //               along it (`arrows` false), or the arrows on their faces, pointing into the
    //               bend (`arrows` true), so the two can take two colours.
    static std::shared_ptr<engine::Mesh> racingLine(float radius, float angleDegrees, float width);
    static std::shared_ptr<engine::Mesh> bendSigns(float radius, float angleDegrees, float width, bool arrows);
    // Black and white squares, `columns` x `rows`.
    static std::shared_ptr<engine::Texture> chequer(int columns, int rows);
    // Red and white diagonal stripes.
    static std::shared_ptr<engine::Texture> stripes();
    // Ground and road surfaces, tiling (kept low in contrast: far tiles are drawn without mipmaps).
    static std::shared_ptr<engine::Texture> grass() { return surface("Grass", {0.33f, 0.55f, 0.24f, 1}); }
    // Mottled `colour`, one tile.
    static std::shared_ptr<engine::Texture> surface(const std::string& name, engine::Color colour);
    // One tile across a road and kAsphaltTile metres along it: worn asphalt, a dashed centre line.
    static std::shared_ptr<engine::Texture> asphalt();
    static constexpr float kAsphaltTile = 8;
    // A box of `size` centred on the origin whose top face repeats its texture `tiles.x` times
    // across (x) and `tiles.y` times along (z); the other faces show it once.
    static std::shared_ptr<engine::Mesh> slab(engine::Vec3 size, engine::Vec2 tiles);
    // `mesh` with every uv scaled, so a texture repeats `u` by `v` times over it.
    static std::shared_ptr<engine::Mesh> tiled(const engine::Mesh& mesh, float u, float v);
};
