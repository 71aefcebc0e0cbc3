// Building a course: the objects, colliders and hooks it makes, and colliders where the meshes are.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "gameplay/course/course_builder.h"
#include "gameplay/course/course_sky.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/must.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// Each test parses course text, builds it into an otherwise empty scene and inspects the objects,
// or probes them with the physics.
class CourseBuilderTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
        setFrameSeconds(0.02);
    }
    // Highest solid surface under (x, z), looking down from 50 m.
    static std::optional<float> surfaceAt(float x, float z) {
        // Coins, checkpoints and zones hang over the road as triggers; ignoring them lets the ray
        // reach the surface a car would drive on.
        engine::QueryFilter solid;
        solid.triggers = engine::QueryTriggerInteraction::Ignore;
        // From y 50 with a length of 100 the ray reaches down to y -50; with nothing solid in
        // between the result is empty.
        auto hit = engine::Physics::raycast({x, 50, z}, {0, -1, 0}, 100, solid);
        if (!hit) return std::nullopt;
        return hit->point.y;
    }
};

// A course with the triggers, solid pieces, decor and path points the tests look for. The counts,
// object names and probe heights below follow from these lines and their order, so a change here
// has to be carried over to them.
const char* kEveryKind = R"(
sky dusk
spawn 0 1 5 0
road 0 0 30 60 12 0
checkpoint 0 0 20 13 6 0
kicker 0 0 60 12 12 1.5 0
fail 0 0.5 78 20 1 6 lava
landing 0 0 81 24 12 1.5 0
curve 0 0 105 12 30 90 0
checkpoint 30 0 135 13 6 90
hurdle 40 0.75 135 3 1.5 1.5 90 static
hurdle 50 0.75 135 3 1.5 1.5 90 slide 1 3
coin 0 1.2 30
coin 0 1.2 40
coin 0 1.2 50
slowmo 0 3 55 12 6 2
release 0 3 110 12 6 2
camzone 0 3 50 12 6 6 15 3
nitro 0 0 45 0
decor spinner 20 8 40 6 45
decor swinger -20 5 40 3 20 3
bridge 100 5 135 60 12 90
finish 140 5 135 13 90
path 0 0 10 15
path 0 0 60
path 0 0 100 22
)";

TEST_F(CourseBuilderTest, BuildsTriggersAndCallsEachHook) {
    // A hook that is never called leaves no entry, so comparing the whole map catches missing
    // calls as well as surplus ones.
    std::map<std::string, int> calls;
    std::vector<int> checkpointNumbers;
    float zoneDistance = 0, zoneHeight = 0;
    CourseHooks hooks;
    hooks.onCheckpoint = [&](SceneObject&, int n) { ++calls["checkpoint"]; checkpointNumbers.push_back(n); };
    hooks.onFinish = [&](SceneObject&) { ++calls["finish"]; };
    hooks.onFail = [&](SceneObject&) { ++calls["fail"]; };
    hooks.onHurdle = [&](SceneObject&, const CourseElement&) { ++calls["hurdle"]; };
    hooks.onCoin = [&](SceneObject&) { ++calls["coin"]; };
    hooks.onSlowMotion = [&](SceneObject&) { ++calls["slowmo"]; };
    hooks.onRelease = [&](SceneObject&) { ++calls["release"]; };
    // The last two numbers of the camzone line, 15 and 3, arrive here as distance and height.
    hooks.onCameraZone = [&](SceneObject&, float d, float h) { ++calls["camzone"]; zoneDistance = d; zoneHeight = h; };
    hooks.onNitro = [&](SceneObject&) { ++calls["nitro"]; };
    hooks.onSpawn = [&](SceneObject&) { ++calls["spawn"]; };
    hooks.onDecor = [&](SceneObject&, const CourseElement&) { ++calls["decor"]; };

    CourseData data = CourseData::parse(kEveryKind, "every");
    ASSERT_TRUE(data.errors().empty()) << data.errors().front();
    CourseBuilder builder(hooks);
    SceneObject* root = builder.build(data);
    ASSERT_NE(root, nullptr);

    const std::map<std::string, int> expected{{"checkpoint", 2}, {"finish", 1}, {"fail", 1}, {"hurdle", 2},
                                              {"coin", 3}, {"slowmo", 1}, {"release", 1}, {"camzone", 1},
                                              {"nitro", 1}, {"spawn", 1}, {"decor", 2}};
    EXPECT_EQ(calls, expected);
    // Checkpoints are numbered from 1 in the order of their lines.
    EXPECT_EQ(checkpointNumbers, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(zoneDistance, 15);
    EXPECT_FLOAT_EQ(zoneHeight, 3);

    struct Expect { const char* path; bool trigger; const char* tag; };
    // The zones share one count across their kinds, hence SlowMotion 1, Release 2 and CameraZone
    // 3. The solid pieces do the same: road 1, kicker 2, landing 3, curve 4.
    const Expect objects[] = {
        {"Checkpoint 1", true, "Untagged"}, {"Checkpoint 2", true, "Untagged"}, {"Finish", true, "Untagged"},
        {"Fail", true, "Untagged"},         {"Coin 1", true, "coin"},           {"SlowMotion 1", true, "Untagged"},
        {"Release 2", true, "Untagged"},    {"CameraZone 3", true, "Untagged"}, {"Nitro 1", true, "Untagged"},
        {"Hurdle 1", false, "Hurdle"},      {"Hurdle 2", false, "Hurdle"},      {"Road 1", false, "Untagged"},
        {"Ground", false, "Untagged"},
    };
    for (const Expect& o : objects) {
        SceneObject* found = root->findChild(o.path);
        ASSERT_NE(found, nullptr) << o.path;
        auto* collider = found->getComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr) << o.path;
        EXPECT_EQ(collider->isTrigger(), o.trigger) << o.path;
        EXPECT_EQ(found->tag(), o.tag) << o.path;
    }
    // A static hurdle is a collider alone. The sliding one carries a kinematic body, so that it is
    // moved by code and not pushed away by the car.
    EXPECT_EQ(root->findChild("Hurdle 1")->getComponent<engine::Rigidbody>(), nullptr);
    auto* moving = root->findChild("Hurdle 2")->getComponent<engine::Rigidbody>();
    ASSERT_NE(moving, nullptr);
    EXPECT_TRUE(moving->isKinematic());
    EXPECT_NE(root->findChild("Kicker 2")->getComponent<engine::MeshCollider>(), nullptr);
    EXPECT_NE(root->findChild("Curve 4/LeftRail/Segment 1")->getComponent<engine::BoxCollider>(), nullptr);
    ASSERT_NE(builder.spawnPoint(), nullptr);
    // The spawn line gives x, y, z and then the heading, so "0 1 5 0" stands at (0, 1, 5) facing
    // straight ahead.
    EXPECT_EQ(builder.spawnPoint()->transform().position(), (Vec3{0, 1, 5}));

    ASSERT_EQ(builder.autopilotPath().size(), 3u);
    EXPECT_FLOAT_EQ(builder.autopilotPath()[1].speed, 15) << "a waypoint without a speed keeps the last one";
    EXPECT_FLOAT_EQ(builder.autopilotPath()[2].speed, 22);
    ASSERT_NE(engine::RenderSettings::sky, nullptr);
    // The sky is a global render setting, so building a course replaces it for the whole scene;
    // the colour compared shows that "dusk" was applied.
    EXPECT_EQ(engine::RenderSettings::sky->top, CourseSky::look("dusk").sky->top);
}

TEST_F(CourseBuilderTest, CollidersLieWhereThePiecesAre) {
    CourseBuilder builder;
    builder.build(CourseData::parse(kEveryKind, "every"));
    step(2);
    struct Probe { float x, z, top; const char* what; };
    // A kicker rises with the square of the distance along it. It runs from z 60 to 72 and is 1.5
    // high, so at 66 it stands at 1.5 * 0.5 * 0.5 = 0.375, and at 71.9 the fraction 11.9 / 12
    // squared gives 0.9834. The landing falls the other way from its lip at z 81: half a metre in,
    // 1.5 * (1 - 0.5 / 24) squared is about 1.44.
    const Probe probes[] = {
        {0, 30, 0, "road"},
        {0, 71.9f, 1.5f * 0.9834f, "kicker take-off"},
        {0, 66, 1.5f * 0.25f, "kicker halfway"},
        {0, 81.5f, 1.5f * (1 - 0.5f / 24) * (1 - 0.5f / 24), "landing lip"},
        {30, 135 - 30, 0, "curve end, centre line"},
        {21.21f - 0.0f, 105 + 21.21f, 0, "curve middle"},
        {100, 135, 5, "bridge deck"},
        {0, -100, -0.02f, "ground"},
    };
    for (const Probe& p : probes) {
        auto y = surfaceAt(p.x, p.z);
        ASSERT_TRUE(y.has_value()) << p.what;
        EXPECT_NEAR(*y, p.top, 0.06f) << p.what;
    }
}

// Fail volumes and the slow-motion zones of a jump turn with the road, so a car on a road at any
// heading crosses them where they are meant to be crossed.
TEST_F(CourseBuilderTest, AFailVolumeAndAJumpsZonesTurnWithTheRoad) {
    struct Case { const char* line; const char* name; engine::Vec3 forward; };
    // The optional last number is the heading in degrees, 0 when left out. Forward is (sin, 0,
    // cos) of it: 90 faces +X, and -70 gives (-0.9397, 0, 0.3420).
    const Case cases[] = {{"fail 0 0.5 0 20 1 6 lava", "Fail", {0, 0, 1}},
                          {"fail 0 0.5 0 20 1 6 lava 90", "Fail", {1, 0, 0}},
                          {"slowmo 0 3 0 12 6 2 90", "SlowMotion 1", {1, 0, 0}},
                          {"release 0 3 0 12 6 2 -70", "Release 1", {-0.9397f, 0, 0.3420f}},
                          {"release 0 3 0 12 6 2", "Release 1", {0, 0, 1}}};
    for (const Case& c : cases) {
        CourseData data = CourseData::parse(c.line, "zone");
        EXPECT_TRUE(data.errors().empty()) << c.line;
        // Each case uses a fresh builder, so the numbering starts again and the only zone of its
        // kind is number 1.
        SceneObject* root = CourseBuilder().build(data);
        SceneObject* zone = root->findChild(c.name);
        ASSERT_NE(zone, nullptr) << c.line;
        EXPECT_NEAR(engine::distance(zone->transform().forward(), c.forward), 0, 1e-3f) << c.line;
        // The course is removed and a frame run before the next case, so that courses don't pile
        // up in the scene.
        SceneObject::destroy(root);
        step(1);
    }
}

TEST_F(CourseBuilderTest, BoxDroppedOnTheRoadStaysOnIt) {
    CourseBuilder builder;
    // The ground lies at -20, far below the road at 3, so a body that falls through the road ends
    // up well outside the expected heights.
    builder.build(CourseData::parse("ground -20\nroad 0 3 0 80 10 0\nkicker 0 3 20 12 10 1.5 0\n", "straight"));
    SceneObject* crate = SceneObject::create("Crate");
    crate->transform().setPosition({0, 6, -10});
    crate->addComponent<engine::BoxCollider>(Vec3{1, 1, 1});
    crate->addComponent<engine::Rigidbody>()->setMass(10);
    SceneObject* ball = SceneObject::create("Ball");
    // The kicker runs from z 20 to 32 and tops out at 3 + 1.5 = 4.5, so the ball is dropped half a
    // metre short of its upper end.
    ball->transform().setPosition({0, 8, 31.5f});
    ball->addComponent<engine::SphereCollider>(0.5f);
    ball->addComponent<engine::Rigidbody>();
    step(100);  // 2 s
    // Half the crate's height above the road's surface: 3 + 0.5.
    EXPECT_NEAR(crate->transform().position().y, 3.5f, 0.05f);
    EXPECT_NEAR(crate->transform().position().z, -10, 0.05f);
    // The ball lands near the kicker's top and rolls back down its slope onto the road.
    EXPECT_GT(ball->transform().position().y, 3.4f);
    // The take-off edge is at z 32; a ball that went over it would lie further on.
    EXPECT_LT(ball->transform().position().z, 32.1f);
}

}  // namespace

namespace {

using stunt::test::must;

// The nearest any vertex of `o`'s mesh comes to `centre`, on the ground plane, in `o`'s frame.
float nearestTo(const SceneObject& o, Vec3 centre) {
    // Works on the raw vertices without the object's transform, so the centre has to be given in
    // the same frame. Height is dropped, because a tall sign must not count as further away than
    // its foot. A mesh without vertices returns the starting 1e9.
    float nearest = 1e9f;
    for (Vec3 p : must(o.getComponent<engine::MeshRenderer>())->mesh->positions)
        nearest = std::min(nearest, engine::distance(Vec3{p.x, 0, p.z}, centre));
    return nearest;
}

// Chevrons stand beyond the outer edge of every bend, before it and along it; a tight bend also
// has its racing line painted on.
TEST_F(CourseBuilderTest, BendsAreMarkedOnTheirOutsideAndTightOnesWithTheirLine) {
    struct Case {
        const char* line;
        Vec3 centre;  // of the turn, in the bend's frame
        float outerEdge;
        bool racingLine;
    };
    // The centre lies one radius to the side the bend turns to, left for a negative angle. The
    // outer edge is the radius plus half the width: 40 + 6 = 46, and 120 + 6 = 126 for the gentle
    // bend.
    const Case cases[] = {{"curve 0 0 0 12 40 -70 0", {-40, 0, 0}, 46, true},   // left, 1.75 degrees a metre
                          {"curve 0 0 0 12 40 70 0", {40, 0, 0}, 46, true},     // right
                          {"curve 0 0 0 12 120 60 0", {120, 0, 0}, 126, false}};  // gentle
    for (const Case& c : cases) {
        SceneObject* root = CourseBuilder().build(CourseData::parse(c.line, "bend"));
        SceneObject* curve = must(root->findChild("Curve 1"));
        const SceneObject* signs = must(curve->findChild("Chevrons"));
        // The nearest vertex decides, so the whole mesh must stand more than a metre clear of the
        // road's edge.
        EXPECT_GT(nearestTo(*signs, c.centre), c.outerEdge + 1) << c.line << ": beyond the outer edge";
        // The arrows are a separate mesh under the signs and need their own check.
        EXPECT_GT(nearestTo(*must(signs->findChild("Arrows")), c.centre), c.outerEdge + 1) << c.line;
        // Compares presence with the flag, so a line painted on the gentle bend fails just like
        // one left out of a tight bend.
        EXPECT_EQ(curve->findChild("RacingLine") != nullptr, c.racingLine) << c.line;
        SceneObject::destroy(root);
        step(1);
    }
}

}  // namespace

namespace {

TEST_F(CourseBuilderTest, TreeTrunksAreSolid) {
    // As in the game: built hidden, dressed when first shown.
    SceneObject* level = SceneObject::create("Level");
    // Hidden before the build, so that the tree is only made when the level is switched on below.
    level->setActive(false);
    CourseBuilder().build(CourseData::parse("road 0 0 0 40 10 0\nprop tree 20 0 0 0 1\n", "trees"), level);
    level->setActive(true);
    step(1);
    engine::QueryFilter solid;
    solid.triggers = engine::QueryTriggerInteraction::Ignore;
    // Starts at x 10, outside the road's edge at 5, and runs along +X at a height of 1 m towards
    // the tree at x 20.
    const auto hit = engine::Physics::raycast({10, 1, 0}, {1, 0, 0}, 20, solid);
    ASSERT_TRUE(hit.has_value()) << "a car at bumper height drives through the trunk";
    // The hit comes a quarter of a metre before the tree's centre, on the near face of the trunk;
    // a collider as wide as the crown would be hit much earlier.
    EXPECT_NEAR(hit->point.x, 19.75f, 0.1f);
}

}  // namespace
