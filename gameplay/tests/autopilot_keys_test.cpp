// The keyboard autopilot's hands: wishes act a reaction time late, as key presses and releases.
#include "gameplay/controls/autopilot_keys.h"

#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {
namespace {

using engine::Input;
using engine::Key;

class AutopilotKeysTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boot();
    }
};

TEST_F(AutopilotKeysTest, AWishActsAReactionTimeLateThroughTheKeys) {
    AutopilotKeys keys;
    keys.wish(0, {0, 1, 0});
    keys.press(0.1, 0);
    EXPECT_FALSE(keys.held(Key::Up)) << "not before 0.2 s";
    keys.press(AutopilotKeys::kReactionDelay, 0);
    EXPECT_TRUE(keys.held(Key::Up));
    step(1);
    EXPECT_TRUE(Input::getKey(Key::Up)) << "pressed on the engine's keyboard";
    keys.releaseAll();
    step(1);
    EXPECT_FALSE(Input::getKey(Key::Up));
}

// Half a right turn: Right is held while the built-up steering is short of it, and let go once
// past it, so the steering swings about the wish instead of going to full lock.
TEST_F(AutopilotKeysTest, PartialSteeringIsTappedAgainstTheSteeringBuiltUp) {
    struct Step {
        double at;
        float steering;  // the smoothed axis the keys have built up
        bool right;
    };
    const Step steps[] = {{0.2, 0.0f, true}, {0.3, 0.3f, true}, {0.4, 0.55f, false}, {0.5, 0.45f, false},
                          {0.6, 0.3f, true}};
    AutopilotKeys keys;
    keys.wish(0, {0.5f, 0, 0});
    for (const Step& s : steps) {
        keys.press(s.at, s.steering);
        EXPECT_EQ(keys.held(Key::Right), s.right) << "at " << s.at;
        EXPECT_FALSE(keys.held(Key::Left)) << "at " << s.at;
    }
}

}  // namespace
}  // namespace stunt::test
