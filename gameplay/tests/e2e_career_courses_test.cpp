// Every career course can be finished by the autopilot with the free car, on real physics, without
// touching a fail zone or a hurdle on the way.
#include <chrono>
#include <cstdio>
#include <sstream>

#include "engine/physics/rigidbody.h"
#include "gameplay/autopilot.h"
#include "gameplay/driven_car.h"
#include "gameplay/tests/gameplay_scene_fixture.h"

namespace stunt::test {
namespace {

constexpr double kFrame = 0.02;
constexpr double kSimulatedLimit = 240;  // s of game time per course

class CareerCourseTest : public GameplaySceneTest, public ::testing::WithParamInterface<int> {
protected:
    // Where the car was, and how fast, when the level first failed.
    std::string failure() const {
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
};

TEST_P(CareerCourseTest, AutopilotReachesTheFinishWithCarZero) {
    setFrameSeconds(kFrame);
    bootGame({{"autopilot", "1"}});
    const int level = GetParam();
    startLevel(level, 0);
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
    EXPECT_TRUE(failedAt.empty()) << "level " << level << " failed: " << failedAt;
    EXPECT_TRUE(finished && manager().optionNumber == 1) << "level " << level << " not finished: " << failure();
    std::printf("level %d: %.1f s simulated, %.2f s real\n", level, frames * kFrame, real);
}

INSTANTIATE_TEST_SUITE_P(Levels0To14, CareerCourseTest, ::testing::Range(0, 15));

}  // namespace
}  // namespace stunt::test
