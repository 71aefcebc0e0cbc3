/*
 * Exercises the engine sound components inside an empty scene. Each test sets the public input
 * fields, steps the scene so that the component can smooth them, and then reads the component's
 * getters or the samples produced. Samples come through the mixer in the first test and straight
 * from the shared synth in the last one.
 */
#include "platform/enginesound/engine_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/scene.h"
#include "platform/enginesound/mobile_engine_sound.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using platform::EngineSound;
using platform::MobileEngineSound;

namespace {

class EngineSoundTest : public stunt::test::EngineTest {
protected:
    // The listener's volume and pause are set through static calls, so they are put to known
    // values before each test.
    void SetUp() override {
        EngineTest::SetUp();
        bootWithEmptyScene();
        AudioListener::setVolume(1);
        AudioListener::setPaused(false);
    }
    static float peak(const std::vector<float>& x) {
        float m = 0;
        for (float v : x) m = std::max(m, std::abs(v));
        return m;
    }
};

TEST_F(EngineSoundTest, FindsOrCreatesItsSourceAndStreamsThroughTheMixer) {
    SceneObject* car = SceneObject::create("Car");
    // This source is added before the sound so that there is one to find; the "Other" object has
    // none, so its sound must create one.
    auto* existing = car->addComponent<AudioSource>();
    auto* sound = car->addComponent<EngineSound>();
    auto* mobile = SceneObject::create("Other")->addComponent<MobileEngineSound>();
    step();
    EXPECT_EQ(sound->audioSource(), existing);
    EXPECT_TRUE(existing->isPlaying() && existing->hasGenerator());
    const AudioSource* created = mobile->audioSource();
    EXPECT_TRUE(created && created->isPlaying() && created->hasGenerator());

    std::vector<float> stereo(2 * 4000);
    AudioMixer::mix(stereo.data(), 4000, 20000);  // 0.2 s: past the fade-in
    EXPECT_GT(peak(stereo), 0.05f);
    EXPECT_LE(peak(stereo), 1.0f);
}

TEST_F(EngineSoundTest, InputsBecomeSmoothedTargetsAndTheLimiterHolds) {
    auto* sound = SceneObject::create("Car")->addComponent<EngineSound>();
    sound->maxRPMLimit = 6000;
    sound->engineCurrentRPM = 100;  // below idle
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(sound->currentSoundRPM(), 800.0f);

    sound->engineCurrentRPM = 9000;
    sound->gasPedalPressing = true;
    step();
    EXPECT_GT(sound->currentSoundRPM(), 800.0f);
    EXPECT_LT(sound->currentSoundRPM(), 6000.0f);  // smoothed, not a jump
    // The limit is asserted after every step, because an overshoot that settled later would slip
    // past the final equality check.
    for (int i = 0; i < 60; ++i) {
        step();
        ASSERT_LE(sound->currentSoundRPM(), 6000.0f);
    }
    EXPECT_FLOAT_EQ(sound->currentSoundRPM(), 6000.0f);
    EXPECT_TRUE(sound->limiting());
    // Confirms that the limiter flag also reached the synth's mailbox, not only the component's
    // getter.
    EXPECT_TRUE(sound->synth()->params().limiting);
    EXPECT_GT(sound->currentLoad(), 0.75f);

    // The pedal stays pressed, so the fall in load has to come from the shift alone.
    sound->isShifting = true;  // gas off while shifting
    sound->engineCurrentRPM = 3000;
    stepSeconds(1.0);
    EXPECT_LT(sound->currentLoad(), 0.01f);
    EXPECT_FALSE(sound->limiting());
    EXPECT_NEAR(sound->currentSoundRPM(), 3000.0f, 1.0f);
}

TEST_F(EngineSoundTest, SwitchingOffFadesOutWithinATenthOfASecond) {
    auto* sound = SceneObject::create("Car")->addComponent<MobileEngineSound>();
    sound->engineCurrentRPM = 2000;
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(sound->currentVolume(), 1.0f);
    std::vector<float> mono(2000);
    sound->synth()->render(mono.data(), 2000, 20000);
    EXPECT_GT(peak(mono), 0.05f);

    sound->setEngineRunning(false);
    // One step later some volume must be left, which tells a fade from a cut.
    step();
    EXPECT_GT(sound->currentVolume(), 0.0f);
    stepSeconds(0.1);
    EXPECT_EQ(sound->currentVolume(), 0.0f);
    // The synth's fade advances with rendered samples and not with scene steps, so it still has to
    // be played here. It takes 1600 of these 2000 samples, and only the next buffer is checked for
    // silence.
    sound->synth()->render(mono.data(), 2000, 20000);  // the fade, 0.1 s
    sound->synth()->render(mono.data(), 2000, 20000);
    EXPECT_EQ(peak(mono), 0.0f);

    sound->setEngineRunning(true);
    stepSeconds(0.2);
    EXPECT_FLOAT_EQ(sound->currentVolume(), 1.0f);
}

}  // namespace
