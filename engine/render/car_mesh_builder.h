#pragma once
// Low-poly car bodies and wheels from a definition: a hull and a cabin extruded from side
// outlines, windows inset into the cabin's faces, bumpers, lamps, free parts (spoilers, bars,
// stripes) and spoked wheels. Flat shaded, one mesh per material, so a whole car costs a handful of
// draw calls. Car-local axes: x right, y up, z forward; the origin is the body box's centre.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/image/texture.h"

namespace engine {

class Material;
class Mesh;
class SceneObject;

struct CarLook {
    std::string name = "Car";
    Vec3 body{1.8f, 0.8f, 4};      // width, height, length of the body box, m
    Vec3 cabin{1.5f, 0.6f, 1.8f};  // width, height, length of the cabin box sitting on the body, m
    float cabinSetBack = 0.4f;     // m the cabin's centre sits behind the body's centre

    // Side outlines as (z, y) points, convex. The hull's run -1..1 over the body box's half length
    // and half height; the cabin's run -1..1 over its half length and 0..1 over its height.
    std::vector<Vec2> hull{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<Vec2> cabinOutline{{-1, 0}, {1, 0}, {0.6f, 1}, {-0.8f, 1}};
    float hullTaper = 0.92f;   // the hull's width at its top, as a share of its width at the bottom
    float roofTaper = 0.82f;   // the same for the cabin
    float windowFrame = 0.07f;  // m of paint left round each window
    float pillar = 0.1f;       // m wide post splitting each side window; 0 = one pane

    float bumperHeight = 0.2f, bumperY = -0.7f;  // m tall; centre in hull fractions
    float bumperDepth = 0.14f;                   // m the bumpers stand out
    Vec2 lampSize{0.3f, 0.14f};                  // m wide, tall
    float lampY = 0.3f;                          // centre height in hull fractions
    int spokes = 5;

    Color paint{0.8f, 0.2f, 0.15f, 1}, accent{1, 1, 1, 1}, trim{0.1f, 0.1f, 0.11f, 1};
    Color glass{0.16f, 0.22f, 0.3f, 1}, rim{0.78f, 0.78f, 0.82f, 1}, tyre{0.07f, 0.07f, 0.08f, 1};
    Color lamp{1, 0.96f, 0.8f, 1}, tail{0.85f, 0.06f, 0.05f, 1};

    // A box in one of the materials above: centre and size in metres, pitched about x in degrees.
    struct Part {
        std::string material;
        Vec3 at, size;
        float pitch = 0;
    };
    std::vector<Part> parts;

    static const std::vector<std::string>& materialNames();  // "paint", "accent", ...
    // nullptr for a name not in materialNames().
    Color* material(const std::string& materialName);
    const Color* material(const std::string& materialName) const;
    // A convex outline of at least three points (either winding).
    static bool usableOutline(const std::vector<Vec2>& outline);
};

class CarMeshBuilder {
public:
    explicit CarMeshBuilder(CarLook look);

    // The body under `parent`, one child per material ("Body/paint", "Body/glass", ...).
    SceneObject* buildBody(SceneObject& parent) const;
    // Tyre and rim under a wheel pivot; the axle runs along x and the rim faces outwards. Every
    // part built by one builder shares its materials.
    void buildWheel(SceneObject& pivot, float radius, float width, bool left) const;

    // The meshes themselves, by material name (for the body) and for one wheel side.
    struct Part {
        std::string material;
        std::shared_ptr<Mesh> mesh;
    };
    std::vector<Part> bodyMeshes() const;
    std::vector<Part> wheelMeshes(float radius, float width, bool left) const;

    const CarLook& look() const { return look_; }

private:
    CarLook look_;
    std::map<std::string, std::shared_ptr<Material>> materials_;  // one per name, shared by the car's parts
};

}  // namespace engine
