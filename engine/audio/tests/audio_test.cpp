/*
 * Checks audio sources from two sides. Some tests step 0.1 s frames and read the source's own
 * clock and playing state, while others call AudioMixer::mix straight on an interleaved stereo
 * buffer and compare samples. The fixture boots an empty scene for each test and resets the
 * listener, whose static settings would otherwise leak from one test into the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class AudioTest : public stunt::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setFrameSeconds(0.1);
        bootWithEmptyScene();
        AudioListener::setVolume(1);
        AudioListener::setPaused(false);
    }
    void TearDown() override {
        AudioListener::setVolume(1);
        EngineTest::TearDown();
    }
    AudioSource* source(std::shared_ptr<AudioClip> clip) {
        return SceneObject::create("Speaker")->addComponent<AudioSource>(std::move(clip));
    }
    // A clip of equal samples makes each expected output a plain product of gains, wherever the
    // cursor stands. 0.1 s at rate 1000 gives 100 samples.
    static std::shared_ptr<AudioClip> constant(float value, float seconds, int rate = 1000) {
        return std::make_shared<AudioClip>("dc", std::vector<float>(static_cast<std::size_t>(seconds * rate), value), rate);
    }
};

TEST_F(AudioTest, SourceEndsAfterItsLengthScaledByPitchUnlessLooping) {
    AudioSource* s = source(AudioClip::makeSilence(0.5f));
    step();
    s->pitch = 2;
    s->play();
    EXPECT_TRUE(s->isPlaying());
    step(2);  // 0.4 s of clip time
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.4f, 1e-4f);
    // Each frame adds 0.1 s times pitch 2, so this third one reaches 0.6 s, past the 0.5 s clip.
    step();
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->play();
    step(4);  // 0.8 s: wrapped once
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->playCount(), 2);

    // Time scale does not slow sound down: it runs on unscaled time.
    Time::setTimeScale(0);
    s->play();
    step();
    // The pitch is still 2 and play() began again from 0 after stop(), so one frame gives 0.2 s.
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
}

TEST_F(AudioTest, PlayOnAwakePlaysOnEveryEnableAndDisablingStops) {
    SceneObject* o = SceneObject::create("Music");
    // Inactive before the component is added, so playOnAwake is already set when the first enable
    // happens.
    o->setActive(false);
    auto* s = o->addComponent<AudioSource>(AudioClip::makeBeep());
    s->playOnAwake = true;
    o->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    o->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    o->setActive(true);
    EXPECT_EQ(s->playCount(), 2);
}

TEST_F(AudioTest, MixAppliesVolumeMasterVolumeAndPan) {
    AudioSource* s = source(constant(0.8f, 1));
    s->volume = 0.5f;
    s->panStereo = 0.5f;
    AudioListener::setVolume(0.5f);
    s->play();
    // The filler 9 would show up in the checks if mix() added to the buffer or left frames
    // unwritten.
    std::vector<float> out(2 * 64, 9.0f);
    AudioMixer::mix(out.data(), 64, 1000);
    EXPECT_NEAR(out[0], 0.8f * 0.5f * 0.5f * 0.5f, 1e-5f);  // left side panned down
    EXPECT_NEAR(out[1], 0.8f * 0.5f * 0.5f, 1e-5f);
    // Index 126 is the left sample of frame 63, the last one.
    EXPECT_NEAR(out[126], out[0], 1e-5f);

    s->mute = true;
    // No frame is stepped after the mute, so the change is published by hand before mixing.
    AudioMixer::publish();
    AudioMixer::mix(out.data(), 64, 1000);
    EXPECT_FLOAT_EQ(out[1], 0);
    s->mute = false;
    s->stop();
    EXPECT_EQ(AudioMixer::voiceCount(), 0);
    AudioMixer::mix(out.data(), 64, 1000);
    EXPECT_FLOAT_EQ(out[1], 0);
}

TEST_F(AudioTest, MixerPlaysAClipThroughToItsEndAndGeneratorsStream) {
    AudioSource* s = source(constant(0.5f, 0.1f));  // 100 frames at 1 kHz
    s->play();
    std::vector<float> out(2 * 80);
    AudioMixer::mix(out.data(), 80, 1000);
    EXPECT_FLOAT_EQ(out[2 * 79], 0.5f);
    AudioMixer::mix(out.data(), 80, 1000);  // the cursor carries on: 20 frames left
    EXPECT_FLOAT_EQ(out[2 * 19], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 20], 0);

    AudioSource* engineSound = source(nullptr);
    engineSound->setGenerator([](float* mono, int frames, int) {
        for (int i = 0; i < frames; ++i) mono[i] = 0.25f;
    });
    engineSound->play();
    // With the clip source stopped, the buffer holds the generator's 0.25 alone.
    s->stop();
    AudioMixer::mix(out.data(), 80, 1000);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    // Three seconds pass: a generator has no length at which to end.
    step(30);
    EXPECT_TRUE(engineSound->isPlaying());
}

}  // namespace
