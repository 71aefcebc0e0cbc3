// The promoted apps' picture cache as every picture path meets it: which addresses are fetched,
// and the size budget and free-space floor it keeps. Real pictures, a loopback server and the
// test's data folder; frames are 1/60 s of the manual clock.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/image/jpeg_codec.h"
#include "engine/image/texture.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "platform/gifdecoder/tests/gif_test_encoder.h"
#include "promo/full_inster_image_saver.h"
#include "promo/gif_cache_worker.h"
#include "promo/my_gif_handler.h"
#include "promo/picture_cache.h"
#include "promo/promo_cache_folder.h"
#include "promo/promo_download.h"
#include "promo/tests/silent_server.h"
#include "sdk/tests/fetch_test_support.h"

namespace stunt::test {
namespace {

using engine::Files;
using engine::Log;
using Bytes = std::vector<std::uint8_t>;

// Noisy, so that its PNG is about as large as its pixels.
Bytes picture(int width) {
    // Eight rows are enough: the width alone sets the file's size. 400 x 8 pixels of three noisy
    // bytes come to about 9,600 bytes, far over a budget of 200.
    engine::Texture texture(width, 8);
    // A fixed seed gives the same bytes on each call with the same width, so a failing run can be
    // repeated.
    std::uint32_t seed = 7;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < width; ++x) {
            // A linear congruential step; the unsigned arithmetic wraps at 32 bits, as intended.
            // The colours come from the upper three bytes because the lowest bits of such a
            // sequence repeat after a few steps and would compress.
            seed = seed * 1664525u + 1013904223u;
            texture.setPixel(x, y, seed >> 24, seed >> 16, seed >> 8);
        }
    return texture.encodeToPNG();
}

// Runs fetches to their end on the manual clock and looks at the files they leave in the cache
// folder.
class PictureCacheTest : public FetchTest {
protected:
    void SetUp() override {
        FetchTest::SetUp();
        bootWith();
    }
    std::shared_ptr<PictureCache::Result> fetch(const std::string& address, const std::string& package,
                                                const std::string& key = "") {
        // Shared with the routine, which fills it in over several frames, so the result stays
        // valid for whichever of the two lets go last.
        auto result = std::make_shared<PictureCache::Result>();
        auto routine = delegate->startRoutine(PictureCache::fetch(address, package, key, true, result));
        // A fatal assertion can't be used in a function that returns a value, so a routine that
        // doesn't finish is reported here and the result is returned as it stands.
        EXPECT_TRUE(stepUntil([&] { return routine.done(); }));
        return result;
    }
    // The size of the picture in `file`, as it decodes.
    static std::pair<int, int> sizeOf(const std::string& file) {
        engine::Texture texture;
        const auto bytes = Files::readAllBytes(file);
        // A missing file and one that doesn't decode both give 0 x 0, which no expected size
        // equals, so the caller's comparison fails instead of the helper.
        if (!bytes || !texture.loadImage(*bytes)) return {0, 0};
        return {texture.width(), texture.height()};
    }
};

// A picture of `width` x `height` with a gradient (photographs compress about as badly).
Bytes photo(int width, int height, bool jpeg) {
    // Red grows from left to right and green from top to bottom, while blue takes the exclusive or
    // of the coordinates, so neighbouring pixels differ. The scaling stays below 256: at x = 1999
    // of 2000 red is 254.
    engine::Texture texture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture.setPixel(x, y, static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height),
                             static_cast<std::uint8_t>((x ^ y) & 255));
    return jpeg ? texture.encodeToJPG() : texture.encodeToPNG(engine::PngEncodeOptions::fast());
}

// A real one-pixel PNG whose header then claims `width` x `height`.
Bytes lyingPng(std::uint32_t width, std::uint32_t height) {
    // The image data stays that of one pixel, so the file is tiny whatever size the header claims.
    // In a PNG the IHDR type begins at byte 12, the width at 16, the height at 20 and the checksum
    // at 29.
    Bytes bytes = engine::Texture(1, 1).encodeToPNG();
    auto put = [&](std::size_t at, std::uint32_t v) {
        // PNG numbers are stored with the highest byte first, so i = 0 takes the top eight bits.
        for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    std::uint32_t crc = 0xFFFFFFFFu;  // over IHDR's type and data, bytes 12..28
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= bytes[i];
        // Subtracting the lowest bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied just when that bit was set.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The checksum must match the changed header. With the old one a decoder could reject the file
    // as damaged before it looked at the claimed size.
    put(29, ~crc);
    return bytes;
}

// Checks that the cached file and the texture handed out have the same reduced size, and that a
// picture needing no reduction is stored byte for byte.
TEST_F(PictureCacheTest, APictureIsKeptAtTheSizeItIsShownAndSmallOnesAsReceived) {
    engine::Application::setScreenSize(1280, 720);
    struct Case {
        const char* what;
        int width, height;
        bool jpeg;
        const char* key;
        int keptWidth, keptHeight;
    };
    // A picture is reduced until it just covers its place. For an icon of 256 a side, 2000 x 1500
    // is scaled by 256 / 1500, giving 341 x 256. For the 1280 x 720 screen, 2268 x 1512 is scaled
    // by the larger ratio, 1280 / 2268, giving 1280 x 853, which still covers the 720 rows.
    const Case cases[] = {
        {"an icon photograph", 2000, 1500, false, "", 341, 256},
        {"a full-screen photograph", 2268, 1512, false, "%fullinster", 1280, 853},
        {"a full-screen JPEG", 3000, 2000, true, "%fullinster", 1280, 853},
        {"a small icon", 120, 90, false, "", 120, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Width and format go into the name, so each case has a cache file of its own and can't be
        // answered from the picture of another.
        const std::string package = std::string("com.rampriders.photo") + std::to_string(c.width) + (c.jpeg ? "j" : "");
        const Bytes bytes = photo(c.width, c.height, c.jpeg);
        server.serveBytes("/p/" + package + ".png", bytes, "image/png");
        const auto result = fetch(server.url("/p/" + package + ".png"), package, c.key);
        ASSERT_TRUE(result->ok) << result->problem;
        EXPECT_TRUE(result->saved);
        ASSERT_TRUE(result->texture);
        EXPECT_EQ(std::make_pair(result->texture->width(), result->texture->height()),
                  std::make_pair(c.keptWidth, c.keptHeight));
        const std::string file = *PictureCache::fileFor(package, c.key);
        EXPECT_EQ(sizeOf(file), std::make_pair(c.keptWidth, c.keptHeight));
        const Bytes kept = *Files::readAllBytes(file);
        // The address ends in .png and the served type is image/png for the JPEG too, so the
        // format is judged by the content, and a reduced JPEG is written as a JPEG again.
        EXPECT_EQ(engine::JpegCodec::isJpeg(kept.data(), kept.size()), c.jpeg);
        EXPECT_EQ(kept == bytes, c.keptWidth == c.width) << "only a picture small enough is kept as received";
    }
}

TEST_F(PictureCacheTest, ALargePictureCachedByAnEarlierVersionIsWrittenSmallTheFirstTimeItIsShown) {
    const std::string file = *PictureCache::fileFor(std::string("com.rampriders.old"));
    // Written straight into the cache folder at full size, past the code that would reduce it on a
    // download.
    ASSERT_TRUE(Files::writeAllBytes(file, photo(1200, 1200, false)));
    // The first showing finds the large file and replaces it; the second finds the small one. Both
    // must come from the cache, and the request count below confirms that the server wasn't asked.
    for (int showing = 0; showing < 2; ++showing) {
        const auto result = fetch(server.url("/p/com.rampriders.old.png"), "com.rampriders.old");
        ASSERT_TRUE(result->ok && result->fromCache);
        EXPECT_EQ(result->texture->width(), PictureCache::kIconSide);
        EXPECT_EQ(sizeOf(file), std::make_pair(PictureCache::kIconSide, PictureCache::kIconSide));
    }
    EXPECT_EQ(server.requestCount("/p/com.rampriders.old.png"), 0);
}

TEST_F(PictureCacheTest, APictureThatLiesAboutItsSizeIsRefusedWithoutTakingItsPixelMemory) {
    struct Case {
        std::uint32_t side;
        const char* reason;
    };
    // The two sides reach different refusals. 16000 x 16000 is 256 million pixels and is turned
    // down for its size; 12000 x 12000 is 144 million, passes that check and is turned down
    // because the data can't fill it.
    for (const Case c : {Case{16000, "over the budget"}, Case{12000, "Not enough image data"}}) {
        SCOPED_TRACE(c.side);
        Log::clearCaptured();
        const std::string package = "com.rampriders.liar" + std::to_string(c.side);
        const Bytes bytes = lyingPng(c.side, c.side);
        ASSERT_LT(bytes.size(), 150u);
        server.serveBytes("/p/" + package + ".png", bytes, "image/png");
        // Icons and full-screen pictures are reduced to different sizes, so the refusal is checked
        // for both, along with the absence of a cache file.
        for (const char* key : {"", "%fullinster"}) {
            const auto result = fetch(server.url("/p/" + package + ".png"), package, key);
            EXPECT_FALSE(result->ok);
            EXPECT_NE(result->problem.find("did not send a PNG or JPEG picture"), std::string::npos) << result->problem;
            EXPECT_NE(result->problem.find(c.reason), std::string::npos) << result->problem;
            EXPECT_FALSE(Files::exists(*PictureCache::fileFor(package, key)));
        }
    }
}

// On the manual clock a job's result is taken up on the frame after it was posted, however long
// it took, so runs on simulated time repeat.
TEST_F(PictureCacheTest, TheWorkersResultsLandOnTheFrameAfterTheirPostUnderTheManualClock) {
    // A frame is about 16.7 ms, so a job of 60 ms outlasts several of them in real time. It must
    // still land on the same simulated frame as the job that takes none.
    for (const int milliseconds : {0, 60}) {
        SCOPED_TRACE(milliseconds);
        bool resumed = false;
        // The coroutine reads its captures through this lambda object, so the object has to live
        // until the routine is done; the step below finishes it inside the same loop pass.
        auto waiter = [&]() -> engine::Routine {
            auto job = GifCacheWorker::start<int>([milliseconds] {
                std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
                return 7;
            });
            engine::ConditionAwait finished = GifCacheWorker::finished(job);
            co_await std::move(finished);
            resumed = job->result == 7;
        };
        // Lets earlier jobs finish first, so that the real time measured by the wait belongs to
        // this job.
        GifCacheWorker::waitIdle();
        delegate->startRoutine(waiter());
        EXPECT_FALSE(resumed) << "not in the posting frame";
        step(1);
        EXPECT_TRUE(resumed);
    }
}

TEST_F(PictureCacheTest, OnlyHttpAndHttpsAddressesAreFetchedAndNoLocalFileIsEverRead) {
    // A real picture outside the data folder: reading it would cache it.
    const std::string outside = dataDir() + "/outside/com.rampriders.local.png";
    std::filesystem::create_directories(dataDir() + "/outside");
    ASSERT_TRUE(Files::writeAllBytes(outside, picture(9)));
    // Where the picture would land if one of these addresses were read. They all end in the same
    // file name as the package, so one path serves for the whole list.
    const std::string cached = Files::persistentDataPath() + "/com.rampriders.local.png";
    // The list varies the spelling: a file address without a host, with localhost and in capitals,
    // then a bare absolute path, a relative path and another scheme.
    for (const std::string& address : {"file://" + outside, "file://localhost" + outside, "FILE://" + outside, outside,
                                       std::string("outside/com.rampriders.local.png"),
                                       std::string("javascript:alert(1)//com.rampriders.local.png")}) {
        SCOPED_TRACE(address);
        Log::clearCaptured();
        const auto result = fetch(address, "com.rampriders.local");
        EXPECT_FALSE(result->ok);
        EXPECT_FALSE(result->downloadFailed) << "refused, not tried";
        EXPECT_FALSE(Files::exists(cached));
        EXPECT_TRUE(logHasLineStartingWith("Picture address refused: only http and https addresses are fetched, not "));
    }
    // The same package and picture over http are accepted, which shows that the refusals above
    // were due to the address and not to the name or the content.
    server.serveBytes("/p/com.rampriders.local.png", picture(9), "image/png");
    EXPECT_TRUE(fetch(server.url("/p/com.rampriders.local.png"), "com.rampriders.local")->ok);
    EXPECT_TRUE(Files::exists(cached));
}

TEST_F(PictureCacheTest, TheFullScreenWalkStopsAtALocalAddressAndCopiesNothing) {
    const std::string outside = dataDir() + "/secret.png";
    ASSERT_TRUE(Files::writeAllBytes(outside, picture(9)));
    ZebAdSdk::MarqelAds::isBackFilledEnabled = true;
    ZebAdSdk::MarqelAds::arlistfullinster = {"file://localhost" + outside};
    engine::SceneObject* object = engine::SceneObject::create("Saver");
    FuLLInster_ImageSaver* saver = object->addComponent<FuLLInster_ImageSaver>();
    // A refused address needs no download, so a few frames are enough for the walk to reach it and
    // stop.
    step(5);
    EXPECT_FALSE(saver->is_firstAvailable);
    EXPECT_FALSE(Files::exists(*PictureCache::fileFor(std::string("secret"), "%fullinster")));
    EXPECT_TRUE(logHasLineStartingWith("Full-screen house ad of secret not cached: "));
}

TEST_F(PictureCacheTest, AServerThatNeverAnswersEndsTheFullScreenDownloadLikeA404) {
    // Set before the component exists, so the download starts with the short limit. The checks
    // below bracket it: nothing is reported at 1.5 s, and the end comes before 3 s.
    engine::PlayerSettings::set(PromoDownload::kStallSetting, "2");
    SilentServer silent;
    ZebAdSdk::MarqelAds::isBackFilledEnabled = true;
    ZebAdSdk::MarqelAds::arlistfullinster = {silent.url("/f/com.rampriders.hung.png")};
    engine::SceneObject* object = engine::SceneObject::create("Saver");
    const FuLLInster_ImageSaver* saver = object->addComponent<FuLLInster_ImageSaver>();
    stepSeconds(1.5);
    EXPECT_FALSE(Log::contains("Internet not connected-- couldnot find icon"));
    ASSERT_TRUE(stepUntil([] { return Log::contains("Internet not connected-- couldnot find icon"); }));
    EXPECT_LT(engine::Time::unscaledTime(), 3.0);
    EXPECT_FALSE(saver->is_firstAvailable);
}

// Drives one picture and one animation against each limit. Being refused room on disk must not
// stop either from being shown; it just isn't kept for the next run.
TEST_F(PictureCacheTest, TheCachesKeepWithinTheirBudgetAndAboveTheFreeSpaceFloor) {
    struct Case {
        const char* what;
        const char* setting;
        const char* value;
        const char* log;
    };
    const Case cases[] = {
        {"a budget of 200 bytes", PromoCacheFolder::kBudgetSetting, "0.0002", "Promotion cache full: "},
        {"a floor above the disk's free space", PromoCacheFolder::kFreeSpaceFloorSetting, "100000000",
         "Promotion cache: "},
    };
    server.serveBytes("/p/com.rampriders.big.png", picture(400), "image/png");
    server.serveBytes("/gif/com.rampriders.gif.gif", encodeSolidFrames(64, 64, 3), "image/gif");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::clearCaptured();
        engine::PlayerSettings::set(c.setting, c.value);
        const auto result = fetch(server.url("/p/com.rampriders.big.png"), "com.rampriders.big");
        EXPECT_TRUE(result->ok) << "shown this run";
        EXPECT_FALSE(result->saved);
        EXPECT_FALSE(Files::exists(*PictureCache::fileFor(std::string("com.rampriders.big"))));

        ZebAdSdk::MarqelAds::arlistgif = {server.url("/gif/com.rampriders.gif.gif")};
        engine::SceneObject* object = engine::SceneObject::create("GifHandler");
        MyGifHandler* handler = object->addComponent<MyGifHandler>();
        ASSERT_TRUE(stepUntil([&] { return !handler->loading(); }));
        // Frame files are written by the worker, so the check for a missing file means something
        // only once its queue is empty.
        GifCacheWorker::waitIdle();
        EXPECT_EQ(handler->Gifs.allGifs.size(), 1u) << "kept in memory";
        EXPECT_FALSE(Files::exists(MyGifManager::frameFile(*MyGifManager::cacheBase(std::string("com.rampriders.gif")), 0)));
        EXPECT_TRUE(logHasLineStartingWith(c.log));
        // Zero shows that a refused save leaves no partial file behind either.
        EXPECT_EQ(PromoCacheFolder::usedBytes(), 0u);
        engine::SceneObject::destroy(object);
        // Each limit is taken away after its case, so the second case is stopped by its own limit
        // alone and the last fetch finds room.
        engine::PlayerSettings::set(c.setting, "");
    }
    // Neither case left a file, so this fetch downloads the picture again and can report it as
    // saved.
    EXPECT_TRUE(fetch(server.url("/p/com.rampriders.big.png"), "com.rampriders.big")->saved) << "room again";
    EXPECT_GT(PromoCacheFolder::usedBytes(), 0u);
}

}  // namespace
}  // namespace stunt::test
