// The chase camera starts low behind the car, looking over its roof: anything lying in the first
// metres of the car's lane is drawn as if it sat on the roof.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "gameplay/course/course_data.h"

namespace {

using K = CourseElementKind;

std::string courseFile(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.course", level);
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "courses" / name).string();
}

TEST(SpawnViewTest, NothingLiesInTheCarsLaneJustAheadOfTheSpawn) {
    constexpr float kClearAhead = 15, kHalfLane = 3;  // m
    for (int level = 0; level <= 15; ++level) {
        auto course = CourseData::loadFile(courseFile(level));
        ASSERT_TRUE(course.has_value()) << level;
        const auto spawns = course->elementsOf(K::Spawn);
        ASSERT_EQ(spawns.size(), 1u) << level;
        const engine::Vec3 at = spawns[0]->position();
        const float yaw = spawns[0]->number(3) * engine::kDegToRad;
        const engine::Vec3 forward{std::sin(yaw), 0, std::cos(yaw)}, right{forward.z, 0, -forward.x};
        for (K kind : {K::Nitro, K::Coin, K::Hurdle, K::SlowMotion, K::Release, K::Decor, K::Prop}) {
            for (const CourseElement* e : course->elementsOf(kind)) {
                const engine::Vec3 d = e->position() - at;
                const float ahead = engine::dot(d, forward), aside = std::fabs(engine::dot(d, right));
                EXPECT_FALSE(ahead > 0 && ahead < kClearAhead && aside < kHalfLane)
                    << "level " << level << " line " << e->line << " lies " << ahead << " m ahead of the spawn";
            }
        }
    }
}

}  // namespace
