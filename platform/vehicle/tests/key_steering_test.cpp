// Steering from on/off keys: at speed a tap nudges the car instead of throwing it off the road, and
// at walking pace the same keys still turn it sharply.
#include <cmath>
#include <cstdio>

#include "engine/input/input.h"
#include "tests/support/must.h"
#include "vehicle_fixture.h"

namespace platform::test {
namespace {

using engine::Input;
using engine::Key;
using stunt::test::must;

class KeySteeringTest : public VehicleTest {
protected:
    // Car 0 running straight along +z at `kmh` on the keyboard, Up held; holds Left for `seconds`,
    // lets go, and returns how far it has moved sideways `after` seconds from the tap's start.
    float sidewaysAfterATap(float kmh, double seconds, double after) {
        ground();
        must(car(0));
        must(must(carObject)->getComponent<VehicleInput>())->readKeyboard = true;
        stepSeconds(1.0);  // settle on the springs
        must(carObject->getComponent<engine::Rigidbody>())->setVelocity({0, 0, kmh / 3.6f});
        Input::setKey(Key::Up, true);
        step();
        const float x0 = position().x;
        Input::setKey(Key::Left, true);
        stepSeconds(seconds);
        Input::setKey(Key::Left, false);
        stepSeconds(after - seconds);
        Input::setKey(Key::Up, false);
        return std::fabs(position().x - x0);
    }
};

// Level 2's road is 13.6 m wide: from its middle, a one-second tap at 84 km/h must leave the car
// on the asphalt half a second after the key comes up, time enough for a person to steer back.
TEST_F(KeySteeringTest, AOneSecondTapAtSpeedKeepsTheCarOnTheRoad) {
    const float moved = sidewaysAfterATap(84, 1.0, 1.5);
    std::printf("1 s tap at 84 km/h: %.2f m sideways half a second later\n", moved);
    EXPECT_LT(moved, 13.6f / 2 - 0.9f);
    EXPECT_GT(moved, 1.0f) << "but it does steer";
}

TEST_F(KeySteeringTest, AtWalkingPaceTheKeysStillTurnSharply) {
    const float moved = sidewaysAfterATap(10, 2.0, 2.0);
    EXPECT_GT(moved, 2.0f);
}

}  // namespace
}  // namespace platform::test
