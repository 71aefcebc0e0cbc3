/*
 * Runs the decoder on the shipped clip, on files it must refuse and on a clip with damaged picture
 * data. Decoded pictures are checked against the painter's output for the same index, so the clip
 * and the painter must stay in step. Each test gets its own scratch directory, and log capture
 * lets the failure cases look for the error line as well as the false return.
 */
#include "engine/video/video_decoder.h"

#include <gtest/gtest.h>

#include "engine/io/log.h"
#include "engine/video/loading_clip_painter.h"
#include "engine/video/tests/video_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::LoadingClipPainter;
using engine::Texture;
using engine::VideoDecoder;
using namespace stunt::test;

class VideoDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = makeTempDir("video-test");
        // Capture must be running before a test opens a file, because loggedErrorAbout() searches
        // only captured entries.
        engine::Log::startCapture();
        engine::Log::setConsole(false);
    }
    void TearDown() override { removeTree(dir_); }
    std::string dir_;
};

TEST_F(VideoDecoderTest, DecodesTheShippedClipInOrderAndMatchesWhatWasDrawn) {
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.open(loadingClipPath())) << decoder.lastError();
    EXPECT_EQ(decoder.width(), LoadingClipPainter::kWidth);
    EXPECT_EQ(decoder.height(), LoadingClipPainter::kHeight);
    EXPECT_DOUBLE_EQ(decoder.frameRate(), LoadingClipPainter::kFrameRate);
    EXPECT_NEAR(decoder.duration(), 3.2, 0.05);

    Texture frame, drawn;
    // Starting below zero lets the strictly-increasing check accept a first timestamp of 0.
    double pts = -1, previous = -1;
    int count = 0;
    while (decoder.nextFrame(frame, pts)) {
        ASSERT_EQ(frame.width(), LoadingClipPainter::kWidth);
        ASSERT_EQ(frame.height(), LoadingClipPainter::kHeight);
        EXPECT_GT(pts, previous);
        // At 25 pictures per second the step is 0.04 s, so picture 40 must carry 1.6 s.
        EXPECT_NEAR(pts, count / 25.0, 1e-6);
        previous = pts;
        if (count == 0 || count == 40 || count == LoadingClipPainter::kFrameCount - 1) {
            LoadingClipPainter::paint(drawn, count);
            // The mean bound allows small encoding differences across the picture, while the point
            // checks below catch a flipped or misplaced one.
            EXPECT_LT(meanDifference(frame, drawn), 6.0) << "picture " << count;
            // Rows top first: the hub is in the upper half, the bar near the bottom.
            EXPECT_TRUE(near(frame, 20, 20, LoadingClipPainter::kBackground)) << count;
            EXPECT_TRUE(near(frame, 320, 160, LoadingClipPainter::kHub)) << count;
            // In picture 0 the fill ends at x = 125, so x = 130 is still track; by picture 40 it
            // ends at 120 + 400 * 41 / 80 = 325.
            if (count > 0) {
                EXPECT_TRUE(near(frame, 130, 310, LoadingClipPainter::kFill)) << count;
            }
            // The lowest byte of a packed pixel is alpha, which near() ignores.
            EXPECT_EQ(frame.pixel(20, 20) & 0xFF, 0xFFu) << "opaque";
        }
        if (count == 0) {
            EXPECT_TRUE(near(frame, 510, 310, LoadingClipPainter::kTrack)) << "bar still empty";
        }
        // The last fill edge is 520, so x = 510, still track in picture 0, is now filled.
        if (count == LoadingClipPainter::kFrameCount - 1) {
            EXPECT_TRUE(near(frame, 510, 310, LoadingClipPainter::kFill)) << "bar full";
        }
        ++count;
    }
    EXPECT_EQ(count, LoadingClipPainter::kFrameCount);
    EXPECT_TRUE(decoder.atEnd());
    EXPECT_TRUE(decoder.lastError().empty());
    // atEnd_ stays set until the next open(), so further calls return false without touching
    // libav.
    EXPECT_FALSE(decoder.nextFrame(frame, pts)) << "stays at the end";
}

TEST_F(VideoDecoderTest, FilesThatAreNotPlayableFailWithALogLine) {
    const std::vector<char> clip = readBytes(loadingClipPath());
    // The cut file below copies the first 20000 bytes, so a shorter clip would put that iterator
    // past the end.
    ASSERT_GT(clip.size(), 20000u);

    const std::string text = dir_ + "/notes.mp4";
    writeBytes(text, std::vector<char>(4096, 'x'));
    // The index sits at the end of the file, so a cut file has none.
    const std::string cut = dir_ + "/cut.mp4";
    writeBytes(cut, std::vector<char>(clip.begin(), clip.begin() + 20000));
    // A sound file: a valid container without pictures.
    std::vector<char> wav = {'R', 'I', 'F', 'F', 36 + 8, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                             1, 0, 1, 0, 0x40, 0x1F, 0, 0, static_cast<char>(0x80), 0x3E, 0, 0, 2, 0, 16, 0,
                             'd', 'a', 't', 'a', 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::string sound = dir_ + "/sound.wav";
    writeBytes(sound, wav);
    const std::string missing = dir_ + "/missing.mp4";

    for (const std::string& path : {missing, text, cut, sound}) {
        VideoDecoder decoder;
        EXPECT_FALSE(decoder.open(path)) << path;
        EXPECT_FALSE(decoder.isOpen());
        EXPECT_FALSE(decoder.lastError().empty());
        EXPECT_TRUE(loggedErrorAbout(path)) << path;
        Texture frame;
        double pts = 0;
        EXPECT_FALSE(decoder.nextFrame(frame, pts));
        // The failed open dropped the decoder's state, so the size falls back to 0.
        EXPECT_EQ(decoder.width(), 0);
    }
    VideoDecoder decoder;
    decoder.open(sound);
    // The sound file gets through container parsing and fails only at stream selection, which this
    // exact text proves.
    EXPECT_EQ(decoder.lastError(), "no video stream");
}

TEST_F(VideoDecoderTest, DamagedPictureDataIsSurvivedAndTheDecoderCanBeReused) {
    std::vector<char> clip = readBytes(loadingClipPath());
    // Scribble over the middle of the picture data, leaving the index at the end intact.
    for (std::size_t i = 8000; i < clip.size() / 2; i += 7) clip[i] = static_cast<char>(i * 31);
    const std::string damaged = dir_ + "/damaged.mp4";
    writeBytes(damaged, clip);

    VideoDecoder decoder;
    // The index is intact, so opening must still succeed.
    ASSERT_TRUE(decoder.open(damaged));
    Texture frame;
    double pts = 0;
    int count = 0;
    while (decoder.nextFrame(frame, pts)) ++count;
    // How many pictures survive the damage is not fixed, so only the limits are checked: some, but
    // no more than the clip holds.
    EXPECT_LE(count, LoadingClipPainter::kFrameCount);
    EXPECT_GT(count, 0);

    // The same object is used again to show that open() discards the old codec state and end flag;
    // the first timestamp must be 0 again.
    ASSERT_TRUE(decoder.open(loadingClipPath())) << "reopening starts afresh";
    ASSERT_TRUE(decoder.nextFrame(frame, pts));
    EXPECT_DOUBLE_EQ(pts, 0.0);
}

}  // namespace
