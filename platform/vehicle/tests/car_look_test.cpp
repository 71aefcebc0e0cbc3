// The cars' looks: the look file, the showroom model against the driven car, and wheels that turn.
#include <cmath>
#include <set>

#include "engine/io/log.h"
#include "engine/render/mesh_renderer.h"
#include "platform/vehicle/car_look_table.h"
#include "tests/support/must.h"
#include "vehicle_fixture.h"

namespace platform::test {
namespace {

using engine::CarLook;
using engine::SceneObject;
using engine::Vec3;
using stunt::test::must;

// Looks up the object at `path` below `root`, then its renderer, then its mesh, each checked by
// must() before it is used. The positions in the mesh are local to that object.
const engine::Mesh& meshAt(SceneObject& root, const std::string& path) {
    return *must(must(must(root.findChild(path))->getComponent<engine::MeshRenderer>())->mesh.get());
}

// Every line logged while the shipped file is read becomes a failure, so one unknown key or bad
// value in it fails the test. The log is cleared first to keep earlier messages out of that count.
TEST_F(VehicleTest, ShippedLooksReadCleanlyAndAreSixDifferentCars) {
    engine::Log::clearCaptured();
    CarLookTable table;
    ASSERT_TRUE(table.applyFile(VehicleTuningTable::shippedDir() + "/looks.ini"));
    for (const auto& line : engine::Log::captured()) ADD_FAILURE() << line.message;
    std::set<std::vector<float>> outlines;
    for (const VehicleTuning& tuning : VehicleTuningTable::shipped().cars()) {
        const CarLook k = table.look(tuning);
        // Hull and cabin points are joined into one flat list, so two cars may share a hull as
        // long as their cabins differ. The set drops equal lists, and a size of six then proves
        // six distinct shapes.
        std::vector<float> shape;
        for (const auto& p : k.hull) shape.insert(shape.end(), {p.x, p.y});
        for (const auto& p : k.cabinOutline) shape.insert(shape.end(), {p.x, p.y});
        outlines.insert(shape);
        EXPECT_EQ(k.paint, tuning.colour) << tuning.name;
        // The tuning stores length in x and width in z, while the look wants width first: a tuning
        // body of (4, 1.2, 1.8) must come out as (1.8, 1.2, 4).
        EXPECT_EQ(k.body, (Vec3{tuning.body.z, tuning.body.y, tuning.body.x})) << "width, height, length";
    }
    EXPECT_EQ(outlines.size(), 6u);
}

TEST_F(VehicleTest, LookFileSkipsWhatItCannotUseAndSaysSo) {
    struct Case {
        const char* line;
        bool kept;
    };
    // `kept` means the line changes the look without a warning; otherwise it must warn and change
    // nothing. Hull values pair up as x and y, so five numbers leave a point without its y. A part
    // takes a kind and six numbers with an optional seventh, and here a zero in fourth place is
    // refused.
    const Case cases[] = {
        {"hull = -1 -1  1 -1  1 0.5  -1 1", true},
        {"hull = -1 -1  1 -1  0 0  1 1  -1 1", false},  // notched
        {"hull = -1 -1  1 -1  1", false},               // odd count
        {"cabin_outline = -1 0  1 0  0 1", true},
        {"spokes = 3", true},
        {"spokes = 40", false},
        {"trim_colour = 0.1 0.2 0.3", true},
        {"trim_colour = 0.1 0.2 3", false},
        {"chrome_colour = 0.1 0.2 0.3", false},
        {"part = accent 0 1 0  0.4 0.02 1", true},
        {"part = accent 0 1 0  0.4 0.02 1 15", true},
        {"part = sparkle 0 1 0  0.4 0.02 1", false},
        {"part = accent 0 1 0  0 0.02 1", false},
        {"lamp = 0.3 0.1 nan", false},
        {"wheels = 5", false},
    };
    for (const Case& c : cases) {
        engine::Log::clearCaptured();
        CarLookTable table;
        table.apply(std::string("[car2]\n") + c.line + "\n", "test");
        const bool warned = !engine::Log::captured().empty();
        EXPECT_EQ(warned, !c.kept) << c.line;
        const CarLook k = table.look(VehicleTuningTable::shipped().car(2));
        const CarLook plain = CarLookTable().look(VehicleTuningTable::shipped().car(2));
        // Only these five properties are compared with the default look. A new case with `kept`
        // true must alter one of them, or its own property has to be added here, otherwise
        // `changed` stays false and the case fails.
        const bool changed = k.hull != plain.hull || k.cabinOutline != plain.cabinOutline || k.spokes != plain.spokes ||
                             !(k.trim == plain.trim) || k.parts.size() != plain.parts.size();
        EXPECT_EQ(changed, c.kept) << c.line;
    }
    engine::Log::clearCaptured();
    CarLookTable table;
    // The bad section header gives the single warning, and the spokes line under it is dropped
    // silently; a second message would make the count 2. Reading resumes at [car1], whose 9 spokes
    // must arrive.
    table.apply("[car7]\nspokes = 3\n[car1]\nspokes = 9\n", "test");
    EXPECT_EQ(engine::Log::captured().size(), 1u) << "car 7 is reported once";
    EXPECT_EQ(table.look(VehicleTuningTable::shipped().car(1)).spokes, 9);
}

TEST_F(VehicleTest, ShowroomModelIsTheDrivenCarsLookStandingOnTheFloor) {
    ground();
    for (int number : {1, 4}) {
        ASSERT_TRUE(car(number));
        SceneObject* display = VehicleTemplates::buildDisplay(*SceneObject::create("Showroom"),
                                                              VehicleTuningTable::shipped().car(number), "Model");
        for (const char* part : {"Body/paint", "Body/glass", "Body/lamp", "Body/tail", "wheelFL/tyre", "wheelRR/rim"}) {
            // In the driven car the body hangs under "chassis" but the wheels sit directly under
            // the root, so only paths that start with "Body" get the prefix.
            const std::string inCar = std::string(part).rfind("Body", 0) == 0 ? std::string("chassis/") + part : part;
            const engine::Mesh& driven = meshAt(*carObject, inCar);
            const engine::Mesh& shown = meshAt(*display, std::string("Car/") + part);
            // Compares local vertices exactly, so where the two cars stand and how they are turned
            // makes no difference.
            EXPECT_EQ(driven.positions, shown.positions) << "car " << number << " " << part;
        }
        // The showroom's wheels stand on y = 0.
        float lowest = 1e9f;
        for (const char* wheel : {"Car/wheelFL/tyre", "Car/wheelRR/tyre"}) {
            SceneObject& tyre = *must(display->findChild(wheel));
            // Vertices are taken to world space first, since the wheel's place in the model
            // decides how low the tyre reaches.
            for (Vec3 p : meshAt(*display, wheel).positions) lowest = std::min(lowest, tyre.transform().transformPoint(p).y);
        }
        EXPECT_NEAR(lowest, 0, 0.02f) << "car " << number;
        SceneObject::destroy(carObject);
        SceneObject::destroy(display->parent());
        step();
    }
}

TEST_F(VehicleTest, WheelsTurnWithSpeedAndTheFrontOnesSteer) {
    ground();
    ASSERT_TRUE(car(0));
    stepSeconds(1);
    SceneObject& front = *must(carObject->findChild("wheelFL"));
    SceneObject& rear = *must(carObject->findChild("wheelRR"));
    input().setAccelerator(1);
    input().setSteering(1);
    stepSeconds(0.5);
    // A point on the rim moves round the axle as the car rolls, and only the front wheels yaw.
    auto rimPoint = [](SceneObject& wheel) { return wheel.transform().localRotation() * Vec3{0, 1, 0}; };
    // Both directions have length 1, so their dot product is the cosine of the angle between them.
    // Below 0.999 means the wheel has turned more than about 2.6 degrees in three steps.
    const Vec3 before = rimPoint(rear);
    step(3);
    EXPECT_LT(engine::dot(rimPoint(rear), before), 0.999f) << "the rear wheel turns";
    // Rolling turns a wheel about its own axle and leaves the axle's direction alone, so a z part
    // in it comes from steering. A yaw of 5.7 degrees gives about 0.1, the least the front wheel
    // must show.
    const Vec3 frontAxle = front.transform().localRotation() * Vec3::right();
    const Vec3 rearAxle = rear.transform().localRotation() * Vec3::right();
    EXPECT_GT(std::fabs(frontAxle.z), 0.1f) << "the front wheel steers";
    EXPECT_LT(std::fabs(rearAxle.z), 1e-3f) << "the rear wheel does not";
}

}  // namespace
}  // namespace platform::test
