// setConfig, init, setDataObj and getaddsurlpackage: how fetch results enter the store.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "sdk/ad_ids.h"
#include "sdk/document_error.h"
#include "sdk/network_handler.h"
#include "sdk/tests/document_fixture.h"
#include "sdk/tests/fetch_test_support.h"

namespace stunt::test {
namespace {

using ZebAdSdk::MarqelAds;
using ZebAdSdk::NetworkHandler;
using ZebAdSdk::XML;

// Checks how MarqelAds starts a fetch and takes in its result. setConfig stores the app's details
// and sends the request through the handler, init takes the encrypted body or nothing, and
// setDataObj takes the plain document. They share static state, namely the halt flag, the load
// counter, isDataRead and the document kind, so tests set the parts they rely on before calling.
// Once the halt flag is set, init and setDataObj ignore what they are given. The slot choice is
// tested through a replaceable random source.
class FetchStoreTest : public FetchTest {
protected:
    void SetUp() override {
        FetchTest::SetUp();
        bootWith();
        handler = NetworkHandler::create(delegate);
    }
    void callSetConfig(bool debug = false) {
        MarqelAds::setConfig(debug, "com.rampriders.stuntcar", "Ramp Riders Stunt Car", "1", handler.get(),
                             MarqelAds::ScreenOrientation_Landscape);
    }
    std::shared_ptr<NetworkHandler> handler;
};

TEST_F(FetchStoreTest, OfflineSetConfigHaltsTheSdkAndLaterResultsAreIgnored) {
    MarqelAds::AUR = server.url("/config/account.txt");
    server.serveText("/config/account.txt", "unused");
    Marqellocal::xmltype = XML::AGlobal;
    engine::Reachability::forceOffline(true);
    // Cleared so that the check below proves setConfig stores the orientation even when it then
    // halts.
    MarqelAds::Current_ScreenOrientation = 0;
    callSetConfig();
    EXPECT_TRUE(MarqelAds::HaltEverything);
    // This is the value a failed fetch leaves, although no request was sent.
    EXPECT_EQ(MarqelAds::isadIDS_loadcounter, 1);
    EXPECT_EQ(MarqelAds::Current_ScreenOrientation, MarqelAds::ScreenOrientation_Landscape);
    EXPECT_TRUE(engine::Log::contains("ZEB SDK::" + MarqelAds::ZEB_SDK_Version));
    EXPECT_TRUE(engine::Log::contains("ZEB SDK::Internet not Available. Dont Expect any ads."));
    EXPECT_FALSE(handler->requestInFlight());
    // The halt comes before the app's details are stored, so the package name is still unset.
    EXPECT_FALSE(MarqelAds::packageName);

    // Zero is a value neither call would leave if it ran: the encrypted body would set 2 and the
    // missing one 1.
    MarqelAds::isadIDS_loadcounter = 0;
    MarqelAds::init(encrypted(documentOf(requiredAttributes())));
    MarqelAds::init(std::nullopt);
    EXPECT_EQ(MarqelAds::isadIDS_loadcounter, 0) << "init is ignored once halted";
    MarqelAds::setDataObj(documentOf(requiredAttributes()));
    EXPECT_FALSE(MarqelAds::dataObj);

    // Coming back online does not lift the halt for this run.
    engine::Reachability::forceOffline(false);
    callSetConfig();
    EXPECT_TRUE(MarqelAds::HaltEverything);
    // Without these frames the count below would be zero even if the second setConfig had queued a
    // request.
    step(5);
    EXPECT_EQ(server.requestCount("/config/account.txt"), 0);
}

TEST_F(FetchStoreTest, OnlineSetConfigFetchesTheAwaitedDocument) {
    // Without a network interface setConfig would take the halting path, and the checks below
    // could not hold.
    if (!ZebAdSdk::UtilsZebSdk::isInternetConnected()) GTEST_SKIP() << "this machine reports no network interface";
    MarqelAds::AUR = server.url("/config/account.txt");
    server.serveText("/config/account.txt", "body");
    Marqellocal::xmltype = XML::AGlobal;
    callSetConfig(true);
    EXPECT_FALSE(MarqelAds::HaltEverything);
    EXPECT_TRUE(ZebAdSdk::UtilsZebSdk::isDebugOn);
    // The awaited kind is AGlobal, so setConfig must pick the account address and not the one in
    // UR.
    EXPECT_EQ(handler->url, MarqelAds::AUR);
    EXPECT_EQ(MarqelAds::packageName, "com.rampriders.stuntcar");
    EXPECT_EQ(ZebAdSdk::AdIDs::AppName, "Ramp Riders Stunt Car");
    EXPECT_EQ(ZebAdSdk::AdIDs::AppBundleID, "1");
    ASSERT_TRUE(stepUntil([&] { return delegate->calls() == 1; }));
    EXPECT_EQ(delegate->successes, std::vector<std::string>{"body"});
    EXPECT_EQ(server.requestCount("/config/account.txt"), 1);
}

TEST_F(FetchStoreTest, SetConfigWithoutAHandlerLogsAndSendsNothing) {
    MarqelAds::setConfig(false, "com.rampriders.stuntcar", "Ramp Riders", "1", nullptr, 1);
    EXPECT_TRUE(logHasLineStartingWith("ZEB SDK::setConfig without a network handler"));
}

TEST_F(FetchStoreTest, InitSetsTheCounterBeforeDecrypting) {
    Marqellocal::xmltype = XML::Global;
    // No body stands for a failed fetch and gives 1. A body gives 2 before it is decrypted, so the
    // counter keeps that value even when the cipher error leaves init.
    MarqelAds::init(std::nullopt);
    EXPECT_EQ(MarqelAds::isadIDS_loadcounter, 1);
    EXPECT_THROW(MarqelAds::init(std::string("not cipher text")), ZebAdSdk::CipherError);
    EXPECT_EQ(MarqelAds::isadIDS_loadcounter, 2);
    // Stays false after the cipher error, so a later account document can still be accepted.
    EXPECT_FALSE(MarqelAds::isDataRead);
}

TEST_F(FetchStoreTest, ASecondAccountDocumentIsRefusedAndAGlobalOneAlwaysAccepted) {
    struct Case {
        XML kind;
        bool debug;
        // Tells whether the second text replaces the first in dataObj. The two differ only in
        // their DN value, which is enough for the comparison.
        bool secondRead;
        bool refusalLogged;
    };
    const std::vector<Case> cases{
        {XML::AGlobal, true, false, true},
        {XML::AGlobal, false, false, false},  // the refusal is an SDK debug line
        {XML::Global, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (c.debug ? " debug" : ""));
        engine::Log::clearCaptured();
        ZebAdSdk::UtilsZebSdk::isDebugOn = c.debug;
        MarqelAds::isDataRead = false;
        MarqelAds::isadIDS_loadcounter = 0;  // keeps an account record from advancing the kind
        Marqellocal::xmltype = c.kind;
        MarqelAds::setDataObj(documentOf(with(requiredAttributes(), "DN", "first")));
        const std::string second = documentOf(with(requiredAttributes(), "DN", "second"));
        // Reading the first document may change the kind, so it is set again to judge the second
        // under the same one.
        Marqellocal::xmltype = c.kind;
        MarqelAds::setDataObj(second);
        EXPECT_EQ(MarqelAds::dataObj == second, c.secondRead);
        EXPECT_EQ(engine::Log::contains("Data Already Set..."), c.refusalLogged);
        // Holds after a refusal too, because the first document was read and the refusal does not
        // undo that.
        EXPECT_TRUE(MarqelAds::isDataRead);
    }
}

TEST_F(FetchStoreTest, ABadDocumentThrowsToTheCaller) {
    Marqellocal::xmltype = XML::Global;
    // The first document is cut off in the middle of a tag. The second is well formed and properly
    // encrypted but lacks a required attribute, so it fails in the reader and not in the cipher.
    // Both give the same error type.
    EXPECT_THROW(MarqelAds::setDataObj("<config><IDs"), ZebAdSdk::DocumentError);
    EXPECT_THROW(MarqelAds::init(encrypted(documentOf(without(requiredAttributes(), "AdmobBanner")))),
                 ZebAdSdk::DocumentError);
    // init counts the body as arrived before reading it, so the reader's error does not take the 2
    // back.
    EXPECT_EQ(MarqelAds::isadIDS_loadcounter, 2);
}

// Records the range asked for and answers with its highest value.
class HighestInRange final : public engine::RandomSource {
public:
    std::vector<std::pair<int, int>> asked;
    // The upper bound is exclusive, so the highest answer is hi - 1: asked for 0 to 9 it returns
    // 8. An empty range returns lo.
    int range(int lo, int hi) override {
        asked.emplace_back(lo, hi);
        return hi > lo ? hi - 1 : lo;
    }
    float range(float lo, float) override { return lo; }
};

TEST_F(FetchStoreTest, GetaddsurlpackageNeverOffersTheLastSlot) {
    for (std::size_t i = 0; i < MarqelAds::arrpackages.size(); ++i)
        MarqelAds::arrpackages[i] = "http://127.0.0.1:8642/promo/icons/com.rampriders.slot" + std::to_string(i) + ".png";
    auto source = std::make_unique<HighestInRange>();
    // The reference is taken before ownership moves to engine::Random. It may be used only until
    // another source is set, which is why the recorded range is checked first.
    HighestInRange& recorded = *source;
    engine::Random::setSource(std::move(source));
    // The range asked for is 0 to 9 with 9 excluded, so even the highest answer gives slot 8 and
    // index 9 is out of reach.
    EXPECT_EQ(MarqelAds::getaddsurlpackage(), MarqelAds::arrpackages[8]);
    EXPECT_EQ(recorded.asked, (std::vector<std::pair<int, int>>{{0, 9}}));
    // The lowest answer must give slot 0, which shows that the choice starts at the first slot.
    engine::Random::setSource(std::make_unique<FixedRandom>(0));
    EXPECT_EQ(MarqelAds::getaddsurlpackage(), MarqelAds::arrpackages[0]);
}

}  // namespace
}  // namespace stunt::test
