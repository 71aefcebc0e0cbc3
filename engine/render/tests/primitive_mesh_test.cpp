/*
 * Runs the built-in shapes through one shared check of validity, array sizes, bounds and winding,
 * driven by a table of factories with expected extents. Winding is tested through the cross
 * product of each triangle's edges, compared with the vertex normals. Two further tests pin down
 * the facing of the open shapes and the direction in which the wedge rises.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/mesh.h"

namespace engine {
namespace {

// The mesh is made through a callable, so it is built inside the test and not while the table is
// set up.
struct PrimitiveCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 min, max;
    bool closed;  // a solid: every face must point away from the centre
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, IsWellFormedWithFrontFacesOutward) {
    const PrimitiveCase& c = GetParam();
    auto mesh = c.make();
    ASSERT_TRUE(mesh);
    // Must come first and stop the test on failure, because the loop below uses the indices
    // unchecked.
    ASSERT_TRUE(mesh->valid());
    ASSERT_GT(mesh->triangleCount(), 0);
    EXPECT_EQ(mesh->normals.size(), mesh->positions.size());
    EXPECT_EQ(mesh->uvs.size(), mesh->positions.size());
    Bounds b = mesh->bounds();
    // Compares both corners of the box, with a tolerance for the rounding of sine and cosine.
    for (auto [got, want] : {std::pair{b.min, c.min}, std::pair{b.max, c.max}}) {
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
    const Vec3 centre = b.center();
    for (int t = 0; t < mesh->triangleCount(); ++t) {
        const auto* idx = &mesh->indices[static_cast<std::size_t>(t) * 3];
        Vec3 a = mesh->positions[idx[0]], p = mesh->positions[idx[1]], q = mesh->positions[idx[2]];
        Vec3 face = cross(p - a, q - a);
        // Triangles with almost no area have no dependable direction and are skipped.
        if (face.sqrLength() < 1e-12f) continue;
        Vec3 vertexNormals = mesh->normals[idx[0]] + mesh->normals[idx[1]] + mesh->normals[idx[2]];
        // The sum of the three normals is enough here, as only the sign of the dot product counts.
        EXPECT_GT(dot(face, vertexNormals), 0) << c.name << " triangle " << t << " winds against its normals";
        // The plane and the quad are left out because their centre lies in their own surface,
        // which makes the dot product zero.
        if (c.closed) {
            EXPECT_GT(dot(face, (a + p + q) / 3 - centre), 0) << c.name << " triangle " << t << " faces inward";
        }
    }
}

// The round shapes use segment counts divisible by 4, so vertices fall on both the X and Z axes
// and reach the full 0.5. The sphere's 12 rings put ring 6 on the equator; an odd count would miss
// it and shrink the bounds.
INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveMeshTest,
    ::testing::Values(PrimitiveCase{"box", [] { return Mesh::box(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{"plane", [] { return Mesh::plane(4); }, {-5, 0, -5}, {5, 0, 5}, false},
                      PrimitiveCase{"quad", [] { return Mesh::quad(); }, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
                      PrimitiveCase{"cylinder", [] { return Mesh::cylinder(16); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{"sphere", [] { return Mesh::sphere(16, 12); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{"wedge", [] { return Mesh::wedge(); }, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, true}),
    [](const auto& param) { return param.param.name; });

TEST(PrimitiveMesh, FacingSidesOfOpenShapes) {
    EXPECT_EQ(Mesh::plane()->normals[0], Vec3::up());
    EXPECT_EQ(Mesh::quad()->normals[0], -Vec3::forward());
}

TEST(PrimitiveMesh, WedgeRisesTowardsPlusZ) {
    auto wedge = Mesh::wedge();
    for (const Vec3& p : wedge->positions)
        if (p.y > 0.99f) {
            EXPECT_NEAR(p.z, 0.5f, 1e-5f) << "only the back edge reaches full height";
        }
    bool slopeFacesBackwardsAndUp = false;
    // The slope's normal is about (0, 0.707, -0.707), well past both limits, while the normals of
    // the base, back and sides each fail at least one.
    for (const Vec3& n : wedge->normals) slopeFacesBackwardsAndUp |= n.y > 0.5f && n.z < -0.5f;
    EXPECT_TRUE(slopeFacesBackwardsAndUp);
}

}  // namespace
}  // namespace engine
