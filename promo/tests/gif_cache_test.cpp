// The GIF loader: downloads from a loopback server or the streaming-assets folder, the cache in the
// test's data folder, and how broken entries, files and writes are met. Frames are 1/60 s of the
// manual clock; real time passes only while a loopback request is awaited.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/io/files.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "engine/ui/raw_image.h"
#include "platform/gifdecoder/gif_decoder.h"
#include "platform/gifdecoder/tests/gif_test_encoder.h"
#include "promo/gif_cache_worker.h"
#include "promo/gif_image_view.h"
#include "promo/promo_download.h"
#include "promo/tests/silent_server.h"
#include "promo/my_gif_handler.h"
#include "sdk/tests/fetch_test_support.h"

namespace stunt::test {
namespace {

using engine::Files;
using engine::Log;
using engine::SceneObject;
using ZebAdSdk::MarqelAds;
using Bytes = std::vector<std::uint8_t>;

// The package id is the last part of a GIF's address without its ".gif", and it names both the GIF
// in memory and its cache files. The tests rely on these three ids being distinct, so that an
// entry of one cannot be taken for another's.
constexpr const char* kTruck = "com.rampriders.monstertruck";
constexpr const char* kBuggy = "com.rampriders.dunebuggy";
constexpr const char* kQuad = "com.rampriders.quadbike";

class GifCacheTest : public FetchTest {
protected:
    // The base fixture is set up first because the streaming folder lies inside its data folder.
    // The streaming path and the cross-promotion switch have to be in place before a test
    // activates a handler, since the walk over the list begins then.
    void SetUp() override {
        FetchTest::SetUp();
        bootWith();
        Files::setStreamingAssetsPath(streaming());
        MarqelAds::isBackFilledEnabled = true;
    }
    std::string streaming() const { return dataDir() + "/streaming"; }
    // The folder is a parameter so that one package can be served at two addresses: path(kTruck,
    // "a") and path(kTruck, "b") differ as requests but carry the same package id, and so share
    // one cache entry.
    std::string path(const std::string& package, const std::string& folder = "gif") const {
        return "/" + folder + "/" + package + ".gif";
    }
    std::string gifUrl(const std::string& package, const std::string& folder = "gif") const {
        return server.url(path(package, folder));
    }
    void serveGif(const std::string& package, Bytes bytes, const std::string& folder = "gif") {
        server.serveBytes(path(package, folder), std::move(bytes), "image/gif");
    }
    // The result of cacheBase is dereferenced unchecked, so these three helpers are for package
    // ids that it accepts. The test that uses ".." as an id looks at the log and the server's
    // request count instead.
    static std::string base(const std::string& package) { return *MyGifManager::cacheBase(package); }
    static std::string frameFile(const std::string& package, int i) { return MyGifManager::frameFile(base(package), i); }
    static std::string infoFile(const std::string& package) { return MyGifManager::infoFile(base(package)); }

    // A handler object as the splash shows it, walking `list` as arlistgif.
    MyGifHandler* startHandler(const std::vector<std::string>& list) {
        // The list must be set before the object is switched on. The component is added while the
        // object is inactive, so its start-up waits for setActive(true) and finds the list
        // complete. Each call makes a new handler with an empty store, which is how a test plays a
        // "next run" within one process.
        MarqelAds::arlistgif = list;
        SceneObject* object = SceneObject::create("GifHandler");
        object->setActive(false);
        auto* handler = object->addComponent<MyGifHandler>();
        object->setActive(true);
        return handler;
    }
    // Also waits for the cache files, which are written off the main thread.
    void runToEnd(const MyGifHandler& handler) {
        ASSERT_TRUE(stepUntil([&] { return !handler.loading(); }));
        // This wait has to come second: the walk can end while its last files are still being
        // written, and waiting for the worker earlier would miss files handed to it by a later
        // step.
        GifCacheWorker::waitIdle();
    }

    // Caches `frames` solid frames of 6 x 4 under `package`, the way a download does.
    static std::vector<platform::GifFrame> cache(const std::string& package, int frames) {
        std::string error;
        // The 7 is the delay of each frame in hundredths of a second, the unit of the GIF format;
        // the info file stores it as 0.07.
        auto gif = platform::GifDecoder::decodeNow(encodeSolidFrames(6, 4, frames, 7), error);
        EXPECT_TRUE(gif) << error;
        // The store is a temporary that ends with this statement, so just the files stay behind
        // and a later handler has to load them from disk. The wait below is needed before a test
        // removes or overwrites one of these files, or the worker could still write it after the
        // change.
        MyGifs().AddGif(package, 0, gif->frames, frames, gif->width, gif->height);
        GifCacheWorker::waitIdle();
        return gif->frames;
    }
};

TEST_F(GifCacheTest, ADownloadIsCachedAndTheNextRunLoadsItOneFrameFilePerFrameWithoutTheNetwork) {
    serveGif(kTruck, encodeSolidFrames(6, 4, 3, 7));
    MyGifHandler* first = startHandler({gifUrl(kTruck)});
    runToEnd(*first);
    ASSERT_EQ(first->Gifs.allGifs.size(), 1u);
    const MyGifManager& downloaded = *first->Gifs.allGifs[0];
    EXPECT_EQ(downloaded.Name, kTruck);
    EXPECT_EQ(downloaded.ID, 0);
    EXPECT_EQ(downloaded.LoopCount, 3) << "the frame count, not the file's own repeat count";
    EXPECT_EQ(downloaded.Width, 6);
    EXPECT_EQ(downloaded.Height, 4);
    ASSERT_EQ(downloaded.MyGif.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Files::exists(frameFile(kTruck, i))) << i;
    // Frame files count from 0, so three frames give 0, 1 and 2, and a file numbered 3 would be
    // one too many.
    EXPECT_FALSE(Files::exists(frameFile(kTruck, 3)));
    // One value a line with no newline at the end: name, ID, frame count, width, height, then one
    // delay in seconds for each frame. Three frames make 5 + 3 = 8 lines.
    EXPECT_EQ(Files::readAllText(infoFile(kTruck)), std::string(kTruck) + "\n0\n3\n6\n4\n0.07\n0.07\n0.07");

    server.clear();  // the next run must not need the network
    MyGifHandler* next = startHandler({gifUrl(kTruck)});
    // The instance follows the newest handler, even though the test has not removed the first one.
    EXPECT_EQ(MyGifHandler::instance.get(), next);
    // Two steps read at most two of the three frame files, and a GIF enters the store once its
    // last frame is in, so the store must still be empty.
    step(2);
    EXPECT_TRUE(next->Gifs.allGifs.empty()) << "one frame file per engine frame";
    runToEnd(*next);
    EXPECT_EQ(server.requestCount(path(kTruck)), 0);
    // The log is not cleared between the runs, so a count of 1 means that the first run's download
    // wrote the line and the second run added none.
    EXPECT_EQ(Log::count("get call from outer space"), 1);
    ASSERT_EQ(next->Gifs.allGifs.size(), 1u);
    const MyGifManager& loaded = *next->Gifs.allGifs[0];
    EXPECT_EQ(loaded.Name, kTruck);
    EXPECT_EQ(loaded.LoopCount, 3);
    EXPECT_EQ(loaded.Width, 6);
    EXPECT_EQ(loaded.Height, 4);
    ASSERT_EQ(loaded.MyGif.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // PNG keeps pixels without loss, so the cached frames must match the downloaded ones
        // exactly. The delay, too, must come back from its text form as the same number.
        EXPECT_EQ(loaded.MyGif[i].texture->pixels(), downloaded.MyGif[i].texture->pixels()) << i;
        EXPECT_EQ(loaded.MyGif[i].delay, downloaded.MyGif[i].delay) << i;
    }
}

TEST_F(GifCacheTest, TwoEntriesOfOnePackageGiveOneDownloadAndOneGif) {
    serveGif(kTruck, encodeSolidFrames(6, 4, 3), "a");
    // The second address is served as well, so a request to it would succeed and be counted. A
    // count of zero therefore shows that the loader did not ask.
    serveGif(kTruck, encodeSolidFrames(6, 4, 3), "b");
    MyGifHandler* handler = startHandler({gifUrl(kTruck, "a"), gifUrl(kTruck, "b")});
    runToEnd(*handler);
    EXPECT_EQ(server.requestCount(path(kTruck, "a")), 1);
    EXPECT_EQ(server.requestCount(path(kTruck, "b")), 0) << "the second entry waited for the first, then was in memory";
    EXPECT_EQ(handler->Gifs.allGifs.size(), 1u);
}

TEST_F(GifCacheTest, ARelativeAddressIsReadInsideTheStreamingAssetsFolderOnly) {
    const Bytes gif = encodeSolidFrames(6, 4, 2);
    std::filesystem::create_directories(streaming() + "/gifs");
    ASSERT_TRUE(Files::writeAllBytes(streaming() + "/gifs/" + kBuggy + ".gif", gif));
    // The file outside exists and holds a valid GIF. From the streaming folder "../outside/" leads
    // exactly here, so a loader that merely joined the two paths would find it and the store would
    // hold two GIFs.
    std::filesystem::create_directories(dataDir() + "/outside");
    ASSERT_TRUE(Files::writeAllBytes(dataDir() + "/outside/" + kQuad + ".gif", gif));

    MyGifHandler* handler = startHandler({"gifs/" + std::string(kBuggy) + ".gif", "../outside/" + std::string(kQuad) + ".gif"});
    runToEnd(*handler);
    ASSERT_EQ(handler->Gifs.allGifs.size(), 1u);
    EXPECT_EQ(handler->Gifs.allGifs[0]->Name, kBuggy);
    // The name is written out instead of built with frameFile, which pins the file name on disk
    // independently of the helper.
    EXPECT_TRUE(Files::exists(Files::persistentDataPath() + "/" + kBuggy + "_gif_0.png"));
    EXPECT_TRUE(Log::contains("GIF skipped: ../outside/" + std::string(kQuad) + ".gif leaves the streaming-assets folder"));
    EXPECT_FALSE(Files::exists(frameFile(kQuad, 0)));
}

TEST_F(GifCacheTest, FailedEntriesAreLoggedAddNothingAndTheWalkGoesOn) {
    // The status is 200, so this entry gets past the download and fails in the decoder. That is
    // why it counts as "Gif texture get error." and not as one of the load errors.
    server.serveText(path("com.rampriders.notagif"), "<html>parked</html>", 200, "text/html");
    serveGif(kTruck, encodeSolidFrames(6, 4, 2));
    const std::string refused = "http://127.0.0.1:" + std::to_string(HttpTestServer::refusedPort()) + "/gif/com.rampriders.offline.gif";
    // kTruck comes last, so its GIF in the store proves that each of the five failures before it
    // let the walk go on. In the fourth entry the file name is "...gif"; taking ".gif" off its end
    // leaves "..".
    MyGifHandler* handler = startHandler({
        gifUrl("com.rampriders.missing"),  // 404
        gifUrl("com.rampriders.notagif"),
        "",
        server.url("/gif/...gif"),  // package id ".."
        refused,
        gifUrl(kTruck),
    });
    runToEnd(*handler);
    ASSERT_EQ(handler->Gifs.allGifs.size(), 1u);
    EXPECT_EQ(handler->Gifs.allGifs[0]->Name, kTruck);
    EXPECT_EQ(Log::count("Gif texture get error."), 1);
    EXPECT_EQ(Log::count("URL is nothing."), 1);
    int loadErrors = 0;
    // "File load error.\n" is 17 characters long, so a longer message is one that carries an error
    // text after the newline.
    for (const engine::LogEntry& e : Log::captured())
        if (e.level == engine::LogLevel::Error && e.message.starts_with("File load error.\n") && e.message.size() > 17) ++loadErrors;
    EXPECT_EQ(loadErrors, 2) << "the 404 and the refused connection, each with its error text";
    EXPECT_TRUE(logHasLineStartingWith("GIF skipped: package id \"..\""));
    // The id is judged before a request goes out. It would become part of the cache file names, so
    // a bad one has to stop the entry this early.
    EXPECT_EQ(server.requestCount("/gif/...gif"), 0);
    EXPECT_FALSE(Files::exists(frameFile("com.rampriders.notagif", 0)));
}

// The info file decides whether an entry counts as cached. kTruck has a frame but no info file and
// is fetched again, while kBuggy has its info file but lacks a frame and is loaded with what is
// left.
TEST_F(GifCacheTest, AHalfWrittenEntryIsDownloadedAndWrittenWholeAndMissingFramesOfAWholeOneAreLeftOut) {
    ASSERT_TRUE(Files::writeAllBytes(frameFile(kTruck, 0), engine::Texture(6, 4).encodeToPNG()));  // no info file
    serveGif(kTruck, encodeSolidFrames(6, 4, 2));
    // kBuggy is not served, so its GIF can come from the cache alone. The decoded frames are kept
    // for the comparison at the end.
    const auto frames = cache(kBuggy, 3);
    ASSERT_TRUE(Files::remove(frameFile(kBuggy, 1)));

    MyGifHandler* handler = startHandler({gifUrl(kTruck), gifUrl(kBuggy)});
    runToEnd(*handler);
    EXPECT_EQ(server.requestCount(path(kTruck)), 1);
    ASSERT_EQ(handler->Gifs.allGifs.size(), 2u);
    ASSERT_NE(handler->GetFromArray(kTruck), nullptr);
    EXPECT_TRUE(Files::exists(infoFile(kTruck)));
    EXPECT_TRUE(Files::exists(frameFile(kTruck, 1)));
    const std::optional<std::vector<std::uint8_t>> repaired = Files::readAllBytes(frameFile(kTruck, 0));
    ASSERT_TRUE(repaired);
    engine::Texture frame0;
    ASSERT_TRUE(frame0.loadImage(*repaired));
    // A pixel holds red in its top byte, so the shift by 24 leaves the red value alone.
    EXPECT_EQ(frame0.pixel(0, 0) >> 24, solidFrameRed(0)) << "frame 0 is the downloaded one, not the stale file";
    ASSERT_NE(handler->GetFromArray(kBuggy), nullptr);
    const MyGifManager& buggy = *handler->GetFromArray(kBuggy);
    EXPECT_EQ(buggy.Name, kBuggy);
    EXPECT_EQ(buggy.LoopCount, 3) << "the count stays as stored";
    // With frame 1 gone, frames 0 and 2 close up, and MyGif[1] is what was frame 2. LoopCount
    // still says 3 here, so code that walks the frames must take its bound from MyGif.size().
    ASSERT_EQ(buggy.MyGif.size(), 2u);
    EXPECT_EQ(buggy.MyGif[1].texture->pixels(), frames[2].texture->pixels());
}

TEST_F(GifCacheTest, ABrokenInfoFileIsLoggedAndTheNextCachedGifStillLoads) {
    struct Case {
        const char* what;
        std::string info;
        const char* why;
    };
    const std::string name = "com.rampriders.broken";
    const Case cases[] = {
        {"a word for the frame count", name + "\n0\nthree\n6\n4\n0.1\n0.1\n0.1", "line 3 is not a number"},
        {"fewer delays than frames", name + "\n0\n3\n6\n4\n0.1", "has 1 delays for 3 frames"},
        {"a delay that is not a number", name + "\n0\n1\n6\n4\nsoon", "line 6 is not a number"},
        {"cut after its name", name, "has fewer than 5 lines"},
        {"a huge frame size", name + "\n0\n3\n16384\n16384\n0.1\n0.1\n0.1",
         "asks for 3 frames of 16384x16384, more than a GIF may decode to"},
        {"a huge frame count", name + "\n0\n2000000000\n6\n4\n0.1", "asks for 2000000000 frames of 6x4, more than a GIF may decode to"},
        {"a file far larger than any info file", name + "\n0\n3\n6\n4" + std::string(70000, '\n'),
         "is 70029 bytes, more than an info file can be"},
    };
    cache(kBuggy, 2);
    // A whole entry is written once and the loop replaces its info file alone, so the frame files
    // stay good and the info text is the one thing that can make the load fail.
    cache(name, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Files::writeAllText(infoFile(name), c.info));
        MyGifHandler* handler = startHandler({gifUrl(name), gifUrl(kBuggy)});
        runToEnd(*handler);
        ASSERT_EQ(handler->Gifs.allGifs.size(), 1u);
        EXPECT_EQ(handler->Gifs.allGifs[0]->Name, kBuggy);
        // Log lines pile up over the cases, but each case has a different reason, so a line from
        // an earlier case cannot satisfy a later one.
        EXPECT_TRUE(Log::contains("GIF cache of " + name + " not loaded: " + infoFile(name) + " " + c.why));
        // The walk waits while a cache load is running, so a load that fails has to clear this
        // flag too, or the entries behind it would be held up.
        EXPECT_FALSE(handler->IsLoadingAnyFromPersistance);
    }
    // Unlike an entry without an info file, one whose info file is broken is not fetched again: in
    // all seven cases it is logged and passed over.
    EXPECT_EQ(server.requestCount(path(name)), 0);
}

TEST_F(GifCacheTest, AFailedCacheWriteKeepsTheGifForThisRunAndLeavesNoHalfEntry) {
    // The info file's temporary file cannot be created: a directory holds its name.
    const std::string blocked = infoFile(kTruck) + ".tmp-" + std::to_string(::getpid());
    // The call returns true when it has made a directory, so the assertion also shows that the
    // name was free before. The name must follow the writer's own pattern, the final name plus
    // ".tmp-" and the process id, or nothing would be blocked.
    ASSERT_TRUE(std::filesystem::create_directories(blocked));
    serveGif(kTruck, encodeSolidFrames(6, 4, 3));
    MyGifHandler* handler = startHandler({gifUrl(kTruck)});
    runToEnd(*handler);
    ASSERT_EQ(handler->Gifs.allGifs.size(), 1u);
    EXPECT_EQ(handler->Gifs.allGifs[0]->MyGif.size(), 3u);
    EXPECT_FALSE(Files::exists(infoFile(kTruck)));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Files::exists(frameFile(kTruck, i))) << i;
    // This asks a fresh store, which holds nothing in memory, so the answer comes from the files.
    // The handler's own store still has the GIF.
    EXPECT_FALSE(MyGifs().Exists(kTruck)) << "so the next run downloads it again";
    EXPECT_TRUE(logHasLineStartingWith("GIF of " + std::string(kTruck) + " not cached: "));
}

TEST_F(GifCacheTest, AFrameFileIsDecodedOnlyWhenItIsAPngOfTheInfoFilesSize) {
    const auto frames = cache(kTruck, 3);
    // Frame 1 becomes a valid PNG that is wrong in its size, and frame 2 no PNG at all. Both must
    // be refused with the same message, and neither may cost the GIF its good frame 0.
    engine::Texture larger(8, 8);
    larger.fill(1, 2, 3);
    ASSERT_TRUE(Files::writeAllBytes(frameFile(kTruck, 1), larger.encodeToPNG()));
    ASSERT_TRUE(Files::writeAllText(frameFile(kTruck, 2), "not a picture"));
    MyGifHandler* handler = startHandler({gifUrl(kTruck)});
    runToEnd(*handler);
    ASSERT_EQ(handler->Gifs.allGifs.size(), 1u);
    ASSERT_EQ(handler->Gifs.allGifs[0]->MyGif.size(), 1u);
    EXPECT_EQ(handler->Gifs.allGifs[0]->MyGif[0].texture->pixels(), frames[0].texture->pixels());
    for (int i : {1, 2})
        EXPECT_TRUE(Log::contains("GIF frame " + frameFile(kTruck, i) + " left out: it is not a 6x4 PNG picture as its info file says")) << i;
}

TEST_F(GifCacheTest, TemporaryFilesOfAnInterruptedWriteAreRemovedWhenTheCacheIsFirstUsed) {
    const std::string folder = Files::persistentDataPath() + "/";
    // A temporary file's name ends with the id of the process that wrote it. This process's own id
    // marks a write that may still be going on, which is why such a file stays.
    const std::string ours = ".tmp-" + std::to_string(::getpid());
    const std::vector<std::string> leftovers = {"com.rampriders.quadbike_gif_3.png.tmp-4242", "com.rampriders.quadbike_gif_.txt.tmp-17",
                                                "com.rampriders.quadbike%fullinster.png.tmp-9", "com.rampriders.quadbike.png.tmp-123"};
    // Not ours to remove: other files' temporaries, a half-done name, a write of this process.
    const std::vector<std::string> kept = {"settings.db.tmp-4242", "notes.png.tmp-abc", "com.rampriders.quadbike.png" + ours};
    // The files are planted before the handler starts, since the clean-up comes with the first use
    // of the cache.
    for (const std::string& name : leftovers) ASSERT_TRUE(Files::writeAllText(folder + name, "x"));
    for (const std::string& name : kept) ASSERT_TRUE(Files::writeAllText(folder + name, "x"));
    serveGif(kTruck, encodeSolidFrames(6, 4, 2));
    runToEnd(*startHandler({gifUrl(kTruck)}));
    for (const std::string& name : leftovers) EXPECT_FALSE(Files::exists(folder + name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(Files::exists(folder + name)) << name;
    // The 4 is the size of the leftovers list, so a name added there changes this text too.
    EXPECT_TRUE(Log::contains("Promotion cache: removed 4 temporary file(s) left by an interrupted write"));
}

TEST_F(GifCacheTest, AServerThatNeverAnswersEndsLikeAFailedDownloadAndTheWalkGoesOn) {
    // The setting is text and counts seconds; the log line expected below repeats it as "2 s". It
    // is set before the handler starts its first download.
    engine::PlayerSettings::set(PromoDownload::kStallSetting, "2");
    SilentServer silent;
    serveGif(kTruck, encodeSolidFrames(6, 4, 2));
    MyGifHandler* handler = startHandler({silent.url("/gif/com.rampriders.hung.gif"), gifUrl(kTruck)});
    stepSeconds(1.5);
    EXPECT_TRUE(handler->IsLoadingAnyFromOuterSpace) << "still waiting within the stall time";
    runToEnd(*handler);
    EXPECT_TRUE(Log::contains("File load error.\nno answer from the server for 2 s"));
    ASSERT_EQ(handler->Gifs.allGifs.size(), 1u);
    EXPECT_EQ(handler->Gifs.allGifs[0]->Name, kTruck);
    // This is measured on the manual clock from its start: after the 2 s of stalling, less than 1
    // s is left for everything else, the second download included.
    EXPECT_LT(engine::Time::unscaledTime(), 3.0) << "the stall time, not the web client's own time-out";
}

TEST_F(GifCacheTest, GifsBeyondTheMemoryBudgetAreLeftOutWithALogLineOnBothPaths) {
    // 6 x 4 frames take 96 bytes each: one 3-frame GIF fits in 314 bytes, a second does not.
    cache(kQuad, 4);
    // The setting counts units of 1048576 bytes: 0.0003 x 1048576 = 314.57, cut to 314. It is set
    // after kQuad has been cached, because that GIF's 4 x 96 = 384 bytes would already be over it.
    engine::PlayerSettings::set(MyGifs::kMemoryBudgetSetting, "0.0003");
    serveGif(kTruck, encodeSolidFrames(6, 4, 3));
    serveGif(kBuggy, encodeSolidFrames(6, 4, 3));
    MyGifHandler* downloads = startHandler({gifUrl(kTruck), gifUrl(kBuggy)});
    runToEnd(*downloads);
    ASSERT_EQ(downloads->Gifs.allGifs.size(), 1u);
    EXPECT_EQ(downloads->Gifs.allGifs[0]->Name, kTruck);
    // Three frames of 96 bytes make 288. The second GIF would have brought the total to 576, and
    // being refused it must add nothing.
    EXPECT_EQ(downloads->Gifs.heldBytes(), 288u);
    EXPECT_TRUE(logHasLineStartingWith("GIF of " + std::string(kBuggy) + " left out: its frames take "));

    Log::clearCaptured();
    // The entry of kQuad is whole on disk, so this refusal comes from the cache path, while the
    // one above came from a download.
    MyGifHandler* cached = startHandler({gifUrl(kQuad)});
    runToEnd(*cached);
    EXPECT_TRUE(cached->Gifs.allGifs.empty()) << "384 bytes on their own are over the budget";
    EXPECT_TRUE(logHasLineStartingWith("GIF of " + std::string(kQuad) + " left out: its frames take "));
    EXPECT_FALSE(cached->IsLoadingAnyFromPersistance);
}

// Draws 0, 1, 2, 0, 1, ... whatever the range, so that consecutive draws differ, and counts them.
class CyclingRandom final : public engine::RandomSource {
public:
    // The counter belongs to the caller, because the source itself is handed over to
    // engine::Random and the test still has to read the count.
    explicit CyclingRandom(int& draws) : draws_(draws) {}
    // The upper end is exclusive: range(0, 2) gives 0, 1, 0, 1 over four draws from a count of 0.
    // An empty range returns lo without counting a draw, which also keeps the modulo from dividing
    // by zero.
    int range(int lo, int hi) override { return hi <= lo ? lo : lo + (draws_++ % (hi - lo)); }
    float range(float lo, float) override { return lo; }

private:
    int& draws_;
};

TEST_F(GifCacheTest, AViewThatAskedTooEarlyGetsANewGifAtEveryLaterStepUntilTheWalkEnds) {
    const std::vector<std::string> packages = {kTruck, kBuggy, kQuad, "com.rampriders.gokart"};
    std::vector<std::string> list;
    // Caching the GIFs beforehand keeps the network out of the walk, so its length in steps
    // follows from the frame files.
    for (const std::string& package : packages) {
        cache(package, 6);
        list.push_back(gifUrl(package));
    }
    int draws = 0;
    engine::Random::setSource(std::make_unique<CyclingRandom>(draws));
    SceneObject* viewObject = SceneObject::create("View");
    viewObject->addComponent<engine::RawImage>();
    auto* view = viewObject->addComponent<GifImageView>();

    MarqelAds::arlistgif = list;
    SceneObject* object = SceneObject::create("GifHandler");
    // The object stays inactive for now, so that the view can ask before the walk has begun.
    object->setActive(false);
    MyGifHandler* handler = object->addComponent<MyGifHandler>();
    // The answer is false because the store is empty, yet the view is remembered, and that is what
    // lets the walk serve it later.
    EXPECT_FALSE(handler->GetRandomGif(*view));
    EXPECT_EQ(handler->LastGifCalledForDisplay.get(), view);
    object->setActive(true);

    // Cache loads run one at a time, six frame files each; the walk waits a frame at a time for
    // the running one and shows a GIF on the waiting view at each of those steps.
    std::vector<std::string> shown;
    while (handler->loading()) {
        step();
        shown.push_back(view->MyGif ? view->MyGif->Name : "");
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "") << "nothing before the first GIF is in";
    int changes = 0;
    // A change is counted from one GIF to another; the arrival of the first GIF after "" is not.
    // The sequence "", A, A, B, A gives 2.
    for (std::size_t i = 1; i < shown.size(); ++i) changes += !shown[i - 1].empty() && shown[i] != shown[i - 1];
    EXPECT_GE(changes, 3) << "with two GIFs in memory the waiting steps alternate between them";
    // Picking a random GIF takes a draw, so a count that stands still over five more steps shows
    // that the view is no longer being given new ones.
    const int drawsAtEnd = draws;
    step(5);
    EXPECT_EQ(draws, drawsAtEnd) << "the walk is over";
    EXPECT_EQ(handler->Gifs.allGifs.size(), packages.size());
}

}  // namespace
}  // namespace stunt::test
