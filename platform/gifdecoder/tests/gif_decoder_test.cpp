// GIF files to full frames: compositing, interlacing, refusal of broken files, and the routine
// that spreads the work over engine frames.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/image/texture.h"
#include "engine/io/log.h"
#include "platform/gifdecoder/gif_decoder.h"
#include "platform/gifdecoder/tests/gif_test_encoder.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {
namespace {

using platform::GifDecoder;
using platform::GifFrame;
using Bytes = std::vector<std::uint8_t>;

// One letter per pixel: R, G, B for the test colours, '.' for transparent, '?' for anything else.
std::vector<std::string> picture(const engine::Texture& t) {
    // Each value packs red, green, blue and alpha from the high byte down, so 0x00FF00FF is opaque
    // green. Opaque black (0x000000FF) falls to '?', which keeps it apart from a cleared pixel.
    std::vector<std::string> rows;
    for (int y = 0; y < t.height(); ++y) {
        std::string row;
        for (int x = 0; x < t.width(); ++x) {
            switch (t.pixel(x, y)) {
                case 0xFF0000FFu: row += 'R'; break;
                case 0x00FF00FFu: row += 'G'; break;
                case 0x0000FFFFu: row += 'B'; break;
                case 0x00000000u: row += '.'; break;
                default: row += '?';
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Colour table: 0 black (used as the transparent index), 1 red, 2 green, 3 blue.
GifTestImage fourColourScreen(int width, int height) {
    GifTestImage image;
    image.width = width;
    image.height = height;
    // Four entries are already a power of two, so encodeGif pads nothing. Index 0 counts as
    // transparent only in a frame whose transparent field names it.
    image.colours = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    return image;
}

// The indices must hold width x height entries, or encodeGif throws when it reads past them. An
// empty list is fine if the caller fills it before encoding.
GifTestFrame frameAt(int left, int top, int width, int height, Bytes indices) {
    GifTestFrame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.indices = std::move(indices);
    return f;
}

TEST(GifDecoder, FramesAreCompositedWithTransparencyAndEachDisposal) {
    GifTestImage image = fourColourScreen(4, 4);
    image.loopCount = 0;
    // The frames are a red screen, a 2x2 green patch at (1,1) whose first index is 0, a blue pixel
    // at (0,0) and a green pixel at (3,3). Each disposal shows up only in the picture of the frame
    // after it.
    image.frames = {frameAt(0, 0, 4, 4, Bytes(16, 1)), frameAt(1, 1, 2, 2, {0, 2, 2, 2}), frameAt(0, 0, 1, 1, {3}),
                    frameAt(3, 3, 1, 1, {2})};
    image.frames[0].delayCentiseconds = 10;
    image.frames[0].disposal = DISPOSE_DO_NOT;
    // Its top-left pixel is transparent, so the red below shows through; then it is cleared.
    image.frames[1].delayCentiseconds = 20;
    image.frames[1].disposal = DISPOSE_BACKGROUND;
    image.frames[1].transparent = 0;
    // Drawn, then the screen goes back to what it was before it.
    image.frames[2].delayCentiseconds = 5;
    image.frames[2].disposal = DISPOSE_PREVIOUS;
    // Without a control block the file holds no delay, disposal or transparency for this frame, so
    // its delay must read as 0.
    image.frames[3].control = false;
    std::string error;
    const auto gif = GifDecoder::decodeNow(encodeGif(image), error);
    ASSERT_TRUE(gif) << error;
    EXPECT_EQ(gif->width, 4);
    EXPECT_EQ(gif->height, 4);
    EXPECT_EQ(gif->loopCount, 0);
    // Frame 2 shows the 2x2 hole left by clearing frame 1, plus its own blue corner. In frame 3
    // that corner is red again, because the blue pixel was undone, while the hole stays.
    const std::vector<std::vector<std::string>> expected = {
        {"RRRR", "RRRR", "RRRR", "RRRR"},
        {"RRRR", "RRGR", "RGGR", "RRRR"},
        {"BRRR", "R..R", "R..R", "RRRR"},
        {"RRRR", "R..R", "R..R", "RRRG"},
    };
    // The file counts in hundredths of a second and the decoder reports seconds, so 5 becomes
    // 0.05.
    const std::vector<float> delays = {0.1f, 0.2f, 0.05f, 0.0f};
    ASSERT_EQ(gif->frames.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_TRUE(gif->frames[i].texture);
        EXPECT_EQ(picture(*gif->frames[i].texture), expected[i]);
        EXPECT_FLOAT_EQ(gif->frames[i].delay, delays[i]);
    }
}

TEST(GifDecoder, InterlacedFramesComeOutInRowOrderAndNoRepeatBlockReadsAsMinusOne) {
    GifTestImage image = fourColourScreen(2, 11);
    GifTestFrame frame = frameAt(0, 0, 2, 11, {});
    frame.interlace = true;
    // Row y has colour 1 + y % 3. The encoder stores the rows in the order 0, 8, 4, 2, 6, 10, 1,
    // 3, 5, 7, 9, so a decoder that kept file order would show row 8 (blue) second, where green
    // belongs.
    for (int y = 0; y < 11; ++y) frame.indices.insert(frame.indices.end(), 2, static_cast<std::uint8_t>(1 + y % 3));
    image.frames = {frame};
    std::string error;
    const auto gif = GifDecoder::decodeNow(encodeGif(image), error);
    ASSERT_TRUE(gif) << error;
    // The image keeps its default loopCount of -1, for which encodeGif writes no repeat block.
    EXPECT_EQ(gif->loopCount, -1);
    ASSERT_EQ(gif->frames.size(), 1u);
    const std::vector<std::string> expected = {"RR", "GG", "BB", "RR", "GG", "BB", "RR", "GG", "BB", "RR", "GG"};
    EXPECT_EQ(picture(*gif->frames[0].texture), expected);
}

// The decoder's own LZW against giflib's encoder: every code width, tables that fill and clear
// again (noise), and long runs (strings that repeat themselves as they are defined).
TEST(GifDecoder, EveryIndexComesBackAsGiflibsEncoderWroteIt) {
    struct Case {
        int colours;
        bool noise;
        bool interlace;
    };
    const Case cases[] = {{2, true, false}, {2, false, false}, {16, true, true}, {16, false, false},
                          {256, true, false}, {256, false, true}};
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.colours) + (c.noise ? " colours, noise" : " colours, runs"));
        GifTestImage image;
        image.width = 301;
        image.height = 203;
        // Red equals the index, so no two entries share a colour and any wrong index shows as a
        // wrong pixel, even though blue wraps past 255 (i = 86 gives 2).
        for (int i = 0; i < c.colours; ++i)
            image.colours.push_back({static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i), static_cast<GifByteType>(i * 3)});
        GifTestFrame frame = frameAt(0, 0, image.width, image.height, {});
        frame.interlace = c.interlace;
        // The fixed seed gives the same pixels on every run, so a failure can be repeated.
        std::uint32_t seed = 12345;
        std::uint8_t value = 0;
        for (int p = 0; p < image.width * image.height; ++p) {
            seed = seed * 1664525u + 1013904223u;
            // Noise draws a new index for each pixel. Otherwise the last index is kept until the
            // seed divides by 97, giving runs of roughly a hundred pixels. The high half of the
            // seed is used because the low bits of such a generator repeat quickly.
            if (c.noise || seed % 97 == 0) value = static_cast<std::uint8_t>((seed >> 16) % static_cast<std::uint32_t>(c.colours));
            frame.indices.push_back(value);
        }
        image.frames = {frame};
        std::string error;
        const auto gif = GifDecoder::decodeNow(encodeGif(image), error);
        ASSERT_TRUE(gif) << error;
        const engine::Texture& t = *gif->frames[0].texture;
        // Mismatches are counted rather than checked one by one, since a broken decode could
        // otherwise report up to 61,103 failures.
        int wrong = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // The indices stay in top-to-bottom order even for interlaced cases, because
                // encodeGif reorders rows only while writing. One formula therefore fits both.
                const GifColorType& expected = image.colours[frame.indices[static_cast<std::size_t>(y * image.width + x)]];
                const std::uint32_t want = (std::uint32_t{expected.Red} << 24) | (std::uint32_t{expected.Green} << 16) |
                                           (std::uint32_t{expected.Blue} << 8) | 0xFFu;
                wrong += t.pixel(x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// The last byte encodeGif writes is the trailer. The copy leaves the caller's bytes whole; the
// input must not be empty.
Bytes withoutTrailer(Bytes b) {
    b.pop_back();
    return b;
}

TEST(GifDecoder, BytesThatAreNotAWholeDecodableGifAreRefused) {
    const Bytes good = encodeSolidFrames(8, 8, 3);
    GifTestImage noFrames = fourColourScreen(4, 4);
    // Written by hand: the encoder refuses to write a frame without any colour table.
    const Bytes noColourTable = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x00, 0, 0,      // screen, no table
                                 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x00,                      // 1x1 frame, no table
                                 2, 2, 0x44, 0x01, 0, 0x3B};                               // clear, 0, end
    // The one frame covers a single pixel, so the file stays tiny. The cost comes from the screen,
    // as every decoded frame is a full canvas: 16000 x 16000 x 4 bytes.
    GifTestImage hugeScreen = fourColourScreen(16000, 16000);  // 1 GB of pixels per frame
    hugeScreen.frames = {frameAt(0, 0, 1, 1, {1})};
    // The 1x1 screen keeps the pixel total small, so the frame count is what goes over the limit,
    // by one.
    GifTestImage tooManyFrames = fourColourScreen(1, 1);
    tooManyFrames.frames.assign(GifDecoder::kMaxFrames + 1, frameAt(0, 0, 1, 1, {1}));

    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"a PNG", engine::Texture(2, 2).encodeToPNG()},
        {"cut in the middle of a frame", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"no trailer", withoutTrailer(good)},
        {"no frame", encodeGif(noFrames)},
        {"no colour table", noColourTable},
        {"a huge screen", encodeGif(hugeScreen)},
        {"too many frames", encodeGif(tooManyFrames)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(GifDecoder::decodeNow(c.bytes, error));
        // A refusal must also give the caller a reason.
        EXPECT_FALSE(error.empty());
    }
}

TEST(GifDecoder, ACallersCapOnFramePixelsStopsDecodingAndSaysSo) {
    const Bytes gif = encodeSolidFrames(8, 8, 3);  // 256 bytes of pixels per frame
    struct Case {
        std::size_t cap;
        bool decoded;
    };
    // Three frames need 3 x 256 = 768 bytes. The cap is inclusive, one byte less refuses the file,
    // and 0 means no room rather than no limit.
    for (const Case c : {Case{768, true}, Case{767, false}, Case{0, false}}) {
        SCOPED_TRACE(c.cap);
        std::string error;
        bool overLimit = false;
        EXPECT_EQ(GifDecoder::decodeNow(gif, error, c.cap, &overLimit).has_value(), c.decoded);
        EXPECT_EQ(overLimit, !c.decoded);
    }
    std::string error;
    // Starting from true shows that the decoder writes the flag itself instead of leaving the
    // caller's value.
    bool overLimit = true;
    EXPECT_FALSE(GifDecoder::decodeNow(withoutTrailer(gif), error, GifDecoder::kDefaultMaxDecodedBytes, &overLimit));
    EXPECT_FALSE(overLimit) << "a broken file is not over the cap";
}

// A large animation is decoded whenever the caller's budget holds it, whatever its size.
TEST(GifDecoder, TheCallersBudgetAloneDecidesHowLargeAGifMayBe) {
    constexpr std::size_t kMiB = 1024 * 1024;
    const Bytes gif = encodeSolidFrames(2000, 2000, 10);  // 160 MB of frames
    // The frames take 2000 x 2000 x 4 x 10 = 160,000,000 bytes. 200 MiB (209,715,200) holds them;
    // 150 MiB (157,286,400) falls just short.
    for (const std::size_t budget : {200 * kMiB, 150 * kMiB}) {
        SCOPED_TRACE(budget / kMiB);
        std::string error;
        bool overLimit = false;
        const auto decoded = GifDecoder::decodeNow(gif, error, budget, &overLimit);
        EXPECT_EQ(decoded.has_value(), budget == 200 * kMiB) << error;
        EXPECT_EQ(overLimit, !decoded);
        if (decoded) {
            // The shift leaves the red channel; the last frame, index 9, has red 95.
            EXPECT_EQ(decoded->frames.back().texture->pixel(1999, 1999) >> 24, solidFrameRed(9));
        }
    }
}

// Runs the decode routine on a component in a real scene. The callback stores what it receives in
// the fixture, so a test can step the engine and look at the state after each frame.
class GifDecodeRoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bootWithEmptyScene();
        host = engine::SceneObject::create("Host")->addComponent<engine::Component>();
    }
    void start(Bytes bytes, int framesPerStep) {
        // The callback writes through this, so the routine must not outlive the fixture.
        host->startRoutine(GifDecoder::decode(std::move(bytes), {.framesPerStep = framesPerStep},
                                              [this](std::optional<std::vector<GifFrame>> frames, int, int w, int h) {
                                                  ++calls;
                                                  result = std::move(frames);
                                                  width = w;
                                                  height = h;
                                              }));
    }
    engine::Component* host = nullptr;
    int calls = 0;
    // Empty before the callback and also after a failed decode, so tests check calls as well.
    std::optional<std::vector<GifFrame>> result;
    int width = 0, height = 0;
};

TEST_F(GifDecodeRoutineTest, DecodesAFewFramesPerEngineFrameAndCallsBackOnce) {
    start(encodeSolidFrames(5, 3, 10), 4);  // frames 0-3 now, 4-7 next frame, 8-9 and the end after
    EXPECT_EQ(calls, 0);
    step();
    EXPECT_EQ(calls, 0);
    step();
    EXPECT_EQ(calls, 1);
    // Further frames would expose a second callback.
    step(3);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 10u);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    // Pixel (4, 2) is the bottom-right corner, and its red value tells the frames apart, so this
    // also checks their order.
    for (int i = 0; i < 10; ++i) EXPECT_EQ((*result)[static_cast<std::size_t>(i)].texture->pixel(4, 2) >> 24, solidFrameRed(i));
}

TEST_F(GifDecodeRoutineTest, ABrokenFileCallsBackOnceWithNoListAndLogsWhy) {
    const Bytes good = encodeSolidFrames(5, 3, 10);
    // The cut takes the trailer and some bytes before it but leaves the early frames intact. The
    // callback must still deliver no list, not the part already decoded.
    start(Bytes(good.begin(), good.end() - 20), 4);
    step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    bool logged = false;
    // Only the prefix is compared, so the wording of the reason can change freely.
    for (const engine::LogEntry& e : engine::Log::captured())
        logged = logged || (e.level == engine::LogLevel::Warning && e.message.starts_with("GIF not decoded: "));
    EXPECT_TRUE(logged);
}

TEST_F(GifDecodeRoutineTest, ARoutineStoppedWithItsObjectNeverCallsBack) {
    start(encodeSolidFrames(5, 3, 10), 4);
    // The first four frames are decoded by now and six remain, so the routine is stopped midway.
    host->object().setActive(false);
    // Left running, it would call back on the second step, so five are enough to notice.
    step(5);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace stunt::test
