#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/render/car_mesh_builder.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

// A look with a slanted nose and a raked cabin, and no free parts.
CarLook wedgeLook() {
    CarLook k;
    k.body = {1.8f, 0.8f, 4};
    k.cabin = {1.5f, 0.6f, 1.8f};
    k.cabinSetBack = 0.4f;
    k.hull = {{-1, -1}, {1, -1}, {1, 0}, {0.6f, 1}, {-1, 1}};
    return k;
}

std::map<std::string, std::shared_ptr<Mesh>> byMaterial(const std::vector<CarMeshBuilder::Part>& parts) {
    std::map<std::string, std::shared_ptr<Mesh>> out;
    for (const auto& p : parts) out[p.material] = p.mesh;
    return out;
}

Vec3 at(const Mesh& m, std::size_t index) { return m.positions[m.indices[index]]; }

// Every triangle's winding agrees with its stored normal, and that normal faces away from `inside`.
void expectFacingAwayFrom(const Mesh& m, Vec3 inside, const std::string& what) {
    ASSERT_TRUE(m.valid()) << what;
    ASSERT_GT(m.triangleCount(), 0) << what;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = at(m, t), b = at(m, t + 1), c = at(m, t + 2);
        const Vec3 n = m.normals[m.indices[t]];
        EXPECT_GT(dot(cross(b - a, c - a), n), 0) << what << " triangle " << t / 3 << " is wound against its normal";
        EXPECT_GT(dot((a + b + c) / 3 - inside, n), 0) << what << " triangle " << t / 3 << " faces inwards";
    }
}

TEST(CarMeshBuilderTest, HullCabinWindowsAndWheelsFaceOutwards) {
    CarLook k = wedgeLook();
    k.cabinOutline = {{-1, 0}, {1, 0}, {0.5f, 1}, {-0.7f, 1}};
    const CarMeshBuilder builder(k);
    auto body = byMaterial(builder.bodyMeshes());
    for (const char* material : {"paint", "glass", "lamp", "tail", "trim"}) ASSERT_TRUE(body[material]) << material;

    // The windows are the cabin's panes: seen from outside, never on the roof, inside its length.
    const Vec3 cabinCentre{0, k.body.y / 2 + k.cabin.y / 2, -k.cabinSetBack};
    expectFacingAwayFrom(*body["glass"], cabinCentre, "glass");
    for (Vec3 n : body["glass"]->normals) EXPECT_LT(n.y, 0.85f);
    const Bounds glass = body["glass"]->bounds();
    EXPECT_GT(glass.min.z, -k.cabinSetBack - k.cabin.z / 2);
    EXPECT_LT(glass.max.z, -k.cabinSetBack + k.cabin.z / 2);
    EXPECT_GT(glass.min.y, k.body.y / 2);

    for (bool left : {true, false}) {
        auto wheel = byMaterial(builder.wheelMeshes(0.4f, 0.3f, left));
        expectFacingAwayFrom(*wheel["tyre"], {}, left ? "left tyre" : "right tyre");
        EXPECT_NEAR(wheel["tyre"]->bounds().max.y, 0.4f, 1e-4f);
        // The rim stands proud of the outer sidewall (x = -0.15 on the left) and inside the tread.
        const Bounds rim = wheel["rim"]->bounds();
        const float outerFace = left ? -rim.min.x : rim.max.x, innerFace = left ? -rim.max.x : rim.min.x;
        EXPECT_GT(outerFace, 0.15f);
        EXPECT_GT(innerFace, 0);
        EXPECT_LT(rim.max.y, 0.4f);
    }
}

TEST(CarMeshBuilderTest, PillarSplitsEachSideWindow) {
    // The right side's panes: how many corners, and whether two neighbours along z stand exactly a
    // pillar apart (the cut edges, with no glass between them).
    auto panes = [](float pillar) {
        CarLook k = wedgeLook();
        k.pillar = pillar;
        const auto glass = byMaterial(CarMeshBuilder(k).bodyMeshes())["glass"];
        std::vector<float> z;
        for (std::size_t i = 0; i < glass->positions.size(); ++i)
            if (glass->normals[i].x > 0.7f) z.push_back(glass->positions[i].z);
        std::sort(z.begin(), z.end());
        bool cut = false;
        for (std::size_t i = 1; i < z.size(); ++i) cut = cut || std::fabs(z[i] - z[i - 1] - pillar) < 1e-4f;
        return std::pair{static_cast<int>(z.size()), cut};
    };
    EXPECT_EQ(panes(0).first, 4);  // one quad
    const auto [corners, cut] = panes(0.1f);
    EXPECT_EQ(corners, 8);  // two
    EXPECT_TRUE(cut);
}

// Lamps and bumpers follow the hull's outline: on a slanted nose they sit on its face, not in
// front of the body box or buried in it.
TEST(CarMeshBuilderTest, LampsAndBumpersSitOnTheHullsEnds) {
    CarLook k = wedgeLook();
    k.hull = {{-1, -1}, {0.8f, -1}, {1, -0.2f}, {0.5f, 1}, {-0.9f, 1}, {-1, 0.5f}};
    k.lampY = 0.4f;  // on the slope from (1, -0.2) to (0.5, 1): z = 0.75 of the half length
    k.bumperY = -0.6f;
    auto body = byMaterial(CarMeshBuilder(k).bodyMeshes());
    const float half = k.body.z / 2;
    EXPECT_NEAR(body["lamp"]->bounds().max.z, 0.75f * half + 0.02f, 0.01f);
    EXPECT_NEAR(body["tail"]->bounds().min.z, -half - 0.02f, 0.01f);
    // Bumper at y = -0.6 of the half height: the nose face there is at z = 0.9 of the half length.
    EXPECT_NEAR(body["trim"]->bounds().max.z, 0.9f * half + k.bumperDepth, 0.01f);
    EXPECT_NEAR(body["trim"]->bounds().min.z, -half - k.bumperDepth, 0.01f);
}

TEST(CarMeshBuilderTest, PartsAreBoxesInTheirMaterial) {
    CarLook k = wedgeLook();
    k.parts = {{"accent", {0, 0.5f, 1}, {0.4f, 0.02f, 1}, 0}, {"nonsense", {0, 3, 0}, {1, 1, 1}, 0}};
    auto body = byMaterial(CarMeshBuilder(k).bodyMeshes());
    ASSERT_TRUE(body["accent"]);
    EXPECT_EQ(body["accent"]->triangleCount(), 12);
    EXPECT_NEAR(body["accent"]->bounds().max.z, 1.5f, 1e-4f);
    EXPECT_LT(body["paint"]->bounds().max.y, 3);  // a part in no known material is left out
}

TEST(CarMeshBuilderTest, UsableOutlines) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        bool usable;
    };
    const Case cases[] = {
        {"square", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, true},
        {"clockwise", {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}, true},
        {"collinear point kept", {{-1, -1}, {0, -1}, {1, -1}, {1, 1}, {-1, 1}}, true},
        {"two points", {{0, 0}, {1, 1}}, false},
        {"all on a line", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"notched", {{-1, -1}, {1, -1}, {1, 1}, {0, 0}, {-1, 1}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CarLook::usableOutline(c.outline), c.usable) << c.name;
}

}  // namespace
}  // namespace engine
