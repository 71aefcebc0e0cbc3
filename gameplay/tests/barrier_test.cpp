// A bend's guard rails hold a car on the road and let it slide along: a car driven into the outer
// or the inner rail with Up held keeps going round the bend and leaves it moving forward, at any
// speed and angle a person arrives at, on either hand.
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/templates.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/course/course_builder.h"
#include "gameplay/course/course_meshes.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_templates.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/must.h"

namespace stunt::test {
namespace {

using engine::Quat;
using engine::Vec3;

// Level 2's first bend: 13.6 m wide, 53 m radius, turning 70 degrees.
constexpr float kWidth = 13.6f, kRadius = 53, kTurn = 70;
constexpr double kLimit = 12;  // s to get round from the bend's start, scrubbing along a rail if need be

struct Arrival {
    float kmh;
    float degrees;  // towards the outer rail (negative: the inner one), from the road's direction
    bool steerIn = false;  // the bend's key held too, pressing the car against the inner rail
};

class BarrierTest : public EngineTest, public ::testing::WithParamInterface<std::tuple<float, Arrival>> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setFrameSeconds(0.02);
    }
    void TearDown() override {
        for (engine::Key k : {engine::Key::Up, engine::Key::Left, engine::Key::Right}) engine::Input::setKey(k, false);
        EngineTest::TearDown();
    }

    // A straight into a bend turning `angle` degrees (negative: left) and a straight out of it.
    void buildBend(float angle) {
        const std::string text = "road 0 0 -20 40 " + std::to_string(kWidth) + " 0\ncurve 0 0 0 " +
                                 std::to_string(kWidth) + " " + std::to_string(kRadius) + " " +
                                 std::to_string(angle) + " 0\n";
        CourseData data = CourseData::parse(text, "bend");
        ASSERT_TRUE(data.errors().empty()) << data.errors().front();
        CourseBuilder().build(data);
    }

    // Drives car 0 from the middle of the road near the bend's start into one of its rails, Up held
    // on the keyboard and no steering; true when it drives out of the bend's far end in time.
    bool slidesRound(float angle, Arrival a, std::string& where) {
        boot();
        platform::VehicleTemplates::registerAll();
        buildBend(angle);
        const float side = angle >= 0 ? 1.0f : -1.0f;
        const float t = 0.04f;
        const Vec3 at = CourseMeshes::arcPoint(kRadius, angle, t, 0);
        const Vec3 along = (CourseMeshes::arcPoint(kRadius, angle, t + 0.01f, 0) - at).normalized();
        const Vec3 outward = (CourseMeshes::arcPoint(kRadius, angle, t, -side) - at).normalized();
        const float r = a.degrees * engine::kDegToRad;
        const Vec3 heading = along * std::cos(r) + outward * std::sin(r);
        engine::SceneObject* car = engine::Templates::instantiate(platform::VehicleTemplates::name(0),
                                                                  at + Vec3{0, 0.9f, 0}, Quat::lookRotation(heading));
        if (!car) return false;
        must(car->getComponent<platform::VehicleInput>())->readKeyboard = true;
        must(car->getComponent<engine::Rigidbody>())->setVelocity(heading * (a.kmh / 3.6f));
        engine::Input::setKey(engine::Key::Up, true);
        const engine::Key bendKey = angle < 0 ? engine::Key::Left : engine::Key::Right;
        if (a.steerIn) engine::Input::setKey(bendKey, true);

        // The far end of the bend, and the way out of it.
        const Vec3 end = CourseMeshes::arcPoint(kRadius, angle, 1, 0);
        const Vec3 out = (end - CourseMeshes::arcPoint(kRadius, angle, 0.99f, 0)).normalized();
        const platform::Vehicle* vehicle = must(car->getComponent<platform::Vehicle>());
        const bool through = runUntil(
            [&] {
                const Vec3 p = car->transform().position();
                return engine::dot(p - end, out) > 2 && vehicle->speed() > 5 && car->transform().up().y > 0.8f;
            },
            kLimit);
        const Vec3 p = car->transform().position();
        char line[160];
        std::snprintf(line, sizeof line, "car at (%.1f, %.1f, %.1f) speed %.1f km/h", p.x, p.y, p.z,
                      vehicle->speed() * 3.6f);
        where = line;
        engine::Input::setKey(engine::Key::Up, false);
        engine::Input::setKey(bendKey, false);
        return through;
    }
};

TEST_P(BarrierTest, ACarDrivenIntoARailSlidesRoundTheBend) {
    const auto [bend, arrival] = GetParam();
    std::string where;
    EXPECT_TRUE(slidesRound(bend, arrival, where)) << where;
}

std::vector<std::tuple<float, Arrival>> arrivals() {
    std::vector<std::tuple<float, Arrival>> all;
    for (float bend : {-kTurn, kTurn})
        for (float kmh : {40.0f, 60.0f, 80.0f, 100.0f})
            for (float degrees : {-40.0f, -25.0f, 10.0f, 25.0f, 40.0f}) all.emplace_back(bend, Arrival{kmh, degrees});
    for (float bend : {-kTurn, kTurn})
        for (float kmh : {40.0f, 60.0f, 80.0f}) all.emplace_back(bend, Arrival{kmh, -10, true});
    return all;
}

std::string arrivalName(const ::testing::TestParamInfo<std::tuple<float, Arrival>>& run) {
    const auto& [bend, a] = run.param;
    return std::string(bend < 0 ? "Left" : "Right") + std::to_string(static_cast<int>(a.kmh)) + "KmhAt" +
           std::to_string(static_cast<int>(std::fabs(a.degrees))) + (a.degrees < 0 ? "DegreesIn" : "DegreesOut") + (a.steerIn ? "SteeringIn" : "");
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndAngles, BarrierTest, ::testing::ValuesIn(arrivals()), arrivalName);

}  // namespace
}  // namespace stunt::test
