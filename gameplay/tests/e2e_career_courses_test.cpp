// Every career course can be finished by the autopilot with every car a player can own, on real
// physics, without touching a fail zone or a hurdle on the way; and by the keyboard autopilot,
// which has only the arrow keys and a person's reaction time, with the first car on every course
// and with every car on the first five.
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>

#include "engine/physics/rigidbody.h"
#include "gameplay/controls/autopilot.h"
#include "gameplay/tests/gameplay_scene_fixture.h"
#include "gameplay/vehicle/driven_car.h"

namespace stunt::test {
namespace {

constexpr double kFrame = 0.02;
constexpr double kSimulatedLimit = 240;  // s of game time per course

class CourseRun : public GameplaySceneTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    // Where the car was, and how fast, when the level first failed.
    static std::string failure() {
        std::ostringstream out;
        const engine::SceneObject* car = DrivenCar::object();
        const auto* pilot = engine::SceneObject::findObjectOfType<Autopilot>();
        if (car) {
            const engine::Vec3 p = car->transform().position();
            out << "car at (" << p.x << ", " << p.y << ", " << p.z << ") speed " << DrivenCar::speed();
        }
        if (pilot) out << " waypoint " << pilot->waypointIndex();
        return out.str();
    }

    // Drives car `car` through level `level` with the autopilot setting `hands`.
    void driveToTheFinish(const std::string& hands) {
        const auto [car, level] = GetParam();
        setFrameSeconds(kFrame);
        bootGame({{"autopilot", hands}});
        startLevel(level, car);
        ASSERT_NE(DrivenCar::object(), nullptr);
        const auto began = std::chrono::steady_clock::now();
        int frames = 0;
        std::string failedAt;
        const bool finished = runUntil(
            [&] {
                ++frames;
                const bool failed = manager().optionNumber == 0 || hud().Crash->object().activeSelf();
                if (failed && failedAt.empty()) failedAt = failure();
                return manager().optionNumber == 1 || !failedAt.empty();
            },
            kSimulatedLimit);
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        EXPECT_TRUE(failedAt.empty()) << "car " << car << " level " << level << " failed: " << failedAt;
        EXPECT_TRUE(finished && manager().optionNumber == 1)
            << "car " << car << " level " << level << " not finished: " << failure();
        std::printf("autopilot=%s car %d level %d: %.1f s simulated, %.2f s real\n", hands.c_str(), car, level,
                    frames * kFrame, real);
    }
};

using CareerCourseTest = CourseRun;
using KeyboardCourseTest = CourseRun;

TEST_P(CareerCourseTest, AutopilotReachesTheFinish) { driveToTheFinish("1"); }

TEST_P(KeyboardCourseTest, KeysReachTheFinish) { driveToTheFinish("keys"); }

std::string carAndLevel(const ::testing::TestParamInfo<std::tuple<int, int>>& run) {
    return "Car" + std::to_string(std::get<0>(run.param)) + "Level" + std::to_string(std::get<1>(run.param));
}

// Cars 0..5 by career levels 0..14.
INSTANTIATE_TEST_SUITE_P(CarsByLevels, CareerCourseTest,
                         ::testing::Combine(::testing::Range(0, 6), ::testing::Range(0, 15)), carAndLevel);
// The first car on every career level, the other cars on levels 0..4.
INSTANTIATE_TEST_SUITE_P(FirstCar, KeyboardCourseTest,
                         ::testing::Combine(::testing::Values(0), ::testing::Range(0, 15)), carAndLevel);
INSTANTIATE_TEST_SUITE_P(OtherCars, KeyboardCourseTest,
                         ::testing::Combine(::testing::Range(1, 6), ::testing::Range(0, 5)), carAndLevel);

}  // namespace
}  // namespace stunt::test
