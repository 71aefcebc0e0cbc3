// Promoted-app icons: downloaded once into the persistent-data folder, never again.
#include <string>
#include <vector>

#include "engine/image/png_codec.h"
#include "engine/io/files.h"
#include "promo/icon_cache.h"
#include "sdk/tests/fetch_test_support.h"

namespace stunt::test {
namespace {

using ZebAdSdk::IconCache;
using ZebAdSdk::MarqelAds;

// Runs the promoted-app icon walk against a local server and judges it by the server's request
// counts, the files left in the persistent-data folder and the log. A test boots a platform,
// serves pictures, fills the static slots in MarqelAds with addresses and then calls runWalk,
// which steps the routine to its end. The package id is the file name in the address without its
// extension, so iconUrl and iconPath build on the same id.
class IconCacheTest : public FetchTest {
protected:
    std::string iconUrl(const std::string& package) { return server.url("/promo/icons/" + package + ".png"); }
    std::string iconPath(const std::string& package) {
        return engine::Files::persistentDataPath() + "/" + package + ".png";
    }
    void servePicture(const std::string& package) {
        server.serveBytes("/promo/icons/" + package + ".png", picture(package), "image/png");
    }
    // A real PNG, different for every package.
    static std::vector<std::uint8_t> picture(const std::string& package) {
        // The width follows the length of the id: com.rampriders.monstertruck has 27 characters
        // and gives 28 pixels, com.rampriders.dunebuggy has 24 and gives 25. Adding one keeps the
        // width above zero for an empty id.
        const int width = 1 + static_cast<int>(package.size());
        // One row of pixels at four bytes each, which is the size the encoder is told to expect by
        // the width and the height of 1.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 4, 200);
        std::vector<std::uint8_t> png;
        std::string error;
        EXPECT_TRUE(engine::PngCodec::encode(rgba.data(), width, 1, png, error)) << error;
        return png;
    }
    void setSlots(const std::vector<std::string>& packages) {
        // The slots are static, so they are all emptied before filling. Those past the given
        // packages stay empty, and off Android the first of them ends the walk. The list must not
        // be longer than the slot array, as the index is not checked.
        for (auto& slot : MarqelAds::arrpackages) slot.reset();
        for (std::size_t i = 0; i < packages.size(); ++i) MarqelAds::arrpackages[i] = iconUrl(packages[i]);
    }
    void runWalk() {
        const engine::RoutineHandle walk = IconCache::loadAddsicon(*delegate);
        // The walk is a routine that advances only as frames are stepped. If it never finishes,
        // ASSERT_TRUE leaves this helper alone and the calling test carries on.
        ASSERT_TRUE(stepUntil([&] { return walk.done(); }));
    }
};

TEST_F(IconCacheTest, IconsAreDownloadedOnceAndNotFetchedAgain) {
    bootWith(engine::Platform::LinuxPlayer);
    const std::vector<std::string> packages{"com.rampriders.monstertruck", "com.rampriders.dunebuggy"};
    for (const auto& p : packages) servePicture(p);
    setSlots(packages);
    runWalk();
    // The second walk finds both files already in the folder, so each request count must still be
    // 1.
    runWalk();
    for (const auto& p : packages) {
        SCOPED_TRACE(p);
        EXPECT_EQ(server.requestCount("/promo/icons/" + p + ".png"), 1);
        EXPECT_EQ(engine::Files::readAllBytes(iconPath(p)), picture(p));
    }
}

TEST_F(IconCacheTest, BytesThatAreNotAPictureAreNotCached) {
    bootWith(engine::Platform::LinuxPlayer);
    // Status 200 makes the download itself succeed, so only a check of the content can reject it.
    // The walk must then go on to the good icon, whereas a failed download would end it.
    server.serveText("/promo/icons/com.rampriders.broken.png", "<html>Service unavailable</html>", 200, "text/html");
    servePicture("com.rampriders.good");
    setSlots({"com.rampriders.broken", "com.rampriders.good"});
    runWalk();
    EXPECT_FALSE(engine::Files::exists(iconPath("com.rampriders.broken")));
    EXPECT_TRUE(engine::Files::exists(iconPath("com.rampriders.good")));
}

TEST_F(IconCacheTest, AnEmptySlotEndsTheWalkOffAndroid) {
    bootWith(engine::Platform::LinuxPlayer);
    servePicture("com.rampriders.first");
    servePicture("com.rampriders.third");
    setSlots({"com.rampriders.first"});
    // Slot 1 stays empty between two filled ones. The walk stops at that gap, so the address in
    // slot 2 is never requested.
    MarqelAds::arrpackages[2] = iconUrl("com.rampriders.third");
    runWalk();
    EXPECT_TRUE(engine::Files::exists(iconPath("com.rampriders.first")));
    EXPECT_EQ(server.requestCount("/promo/icons/com.rampriders.third.png"), 0);
}

TEST_F(IconCacheTest, TheFirstFailedDownloadEndsTheCachingForThisRun) {
    bootWith(engine::Platform::LinuxPlayer);
    servePicture("com.rampriders.later");
    // The server has nothing under the first id, so that download fails. The second icon is served
    // and would be stored if the walk went on.
    setSlots({"com.rampriders.missing", "com.rampriders.later"});
    runWalk();
    EXPECT_TRUE(engine::Log::contains("Internet not connected-- couldnot find icon"));
    EXPECT_EQ(server.requestCount("/promo/icons/com.rampriders.later.png"), 0);
    EXPECT_FALSE(engine::Files::exists(iconPath("com.rampriders.missing")));
}

TEST_F(IconCacheTest, UnsafePackageIdsNeverBecomePaths) {
    bootWith(engine::Platform::LinuxPlayer);
    servePicture("com.rampriders.safe");
    MarqelAds::arrpackages = {};
    // Taking ".png" off the file name "...png" leaves "..", which as a path would mean the parent
    // folder.
    MarqelAds::arrpackages[0] = server.url("/promo/icons/...png");                // id ".."
    MarqelAds::arrpackages[1] = server.url("/promo/icons/com..escape.png");       // contains ".."
    MarqelAds::arrpackages[2] = server.url("/promo/icons/noextension");           // no id at all
    MarqelAds::arrpackages[3] = std::string("http://127.0.0.1/promo/a\\b.png");  // separator
    MarqelAds::arrpackages[4] = iconUrl("com.rampriders.safe");
    runWalk();
    int skipped = 0;
    for (const engine::LogEntry& entry : engine::Log::captured())
        if (entry.message.starts_with("Promoted-app icon skipped: package id ")) ++skipped;
    // Slots 0 to 3 each log one skip. The usable icon in slot 4 is still stored, so a refused id
    // does not end the walk as an empty slot or a failed download does.
    EXPECT_EQ(skipped, 4);
    EXPECT_EQ(server.requestCount("/promo/icons/...png"), 0);
    EXPECT_EQ(server.requestCount("/promo/icons/com..escape.png"), 0);
    EXPECT_TRUE(engine::Files::exists(iconPath("com.rampriders.safe")));
}

TEST_F(IconCacheTest, AndroidWalksTheFilteredListOnlyWhenCrossPromotionIsOn) {
    bootWith(engine::Platform::Android);
    servePicture("com.rampriders.listed");
    MarqelAds::arlist = {iconUrl("com.rampriders.listed")};
    MarqelAds::arrpackages[0] = iconUrl("com.rampriders.listed");
    // Off has to come first: the server's count adds up over both passes, and once the icon is
    // stored a later walk would not request it again.
    for (const bool backFill : {false, true}) {
        SCOPED_TRACE(backFill ? "cross-promotion on" : "cross-promotion off");
        MarqelAds::isBackFilledEnabled = backFill;
        runWalk();
        EXPECT_EQ(server.requestCount("/promo/icons/com.rampriders.listed.png"), backFill ? 1 : 0);
    }
}

}  // namespace
}  // namespace stunt::test
