// The promoted apps' picture cache as every picture path meets it: which addresses are fetched,
// and the size budget and free-space floor it keeps. Real pictures, a loopback server and the
// test's data folder; frames are 1/60 s of the manual clock.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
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
    engine::Texture texture(width, 8);
    std::uint32_t seed = 7;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            texture.setPixel(x, y, seed >> 24, seed >> 16, seed >> 8);
        }
    return texture.encodeToPNG();
}

class PictureCacheTest : public FetchTest {
protected:
    void SetUp() override {
        FetchTest::SetUp();
        bootWith();
    }
    std::shared_ptr<PictureCache::Result> fetch(const std::string& address, const std::string& package,
                                                const std::string& key = "") {
        auto result = std::make_shared<PictureCache::Result>();
        auto routine = delegate->startRoutine(PictureCache::fetch(address, package, key, true, result));
        EXPECT_TRUE(stepUntil([&] { return routine.done(); }));
        return result;
    }
};

TEST_F(PictureCacheTest, OnlyHttpAndHttpsAddressesAreFetchedAndNoLocalFileIsEverRead) {
    // A real picture outside the data folder: reading it would cache it.
    const std::string outside = dataDir() + "/outside/com.rampriders.local.png";
    std::filesystem::create_directories(dataDir() + "/outside");
    ASSERT_TRUE(Files::writeAllBytes(outside, picture(9)));
    const std::string cached = Files::persistentDataPath() + "/com.rampriders.local.png";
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
    step(5);
    EXPECT_FALSE(saver->is_firstAvailable);
    EXPECT_FALSE(Files::exists(*PictureCache::fileFor(std::string("secret"), "%fullinster")));
    EXPECT_TRUE(logHasLineStartingWith("Full-screen house ad of secret not cached: "));
}

TEST_F(PictureCacheTest, AServerThatNeverAnswersEndsTheFullScreenDownloadLikeA404) {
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
        GifCacheWorker::waitIdle();
        EXPECT_EQ(handler->Gifs.allGifs.size(), 1u) << "kept in memory";
        EXPECT_FALSE(Files::exists(MyGifManager::frameFile(*MyGifManager::cacheBase(std::string("com.rampriders.gif")), 0)));
        EXPECT_TRUE(logHasLineStartingWith(c.log));
        EXPECT_EQ(PromoCacheFolder::usedBytes(), 0u);
        engine::SceneObject::destroy(object);
        engine::PlayerSettings::set(c.setting, "");
    }
    EXPECT_TRUE(fetch(server.url("/p/com.rampriders.big.png"), "com.rampriders.big")->saved) << "room again";
    EXPECT_GT(PromoCacheFolder::usedBytes(), 0u);
}

}  // namespace
}  // namespace stunt::test
