// One configuration fetch from request to receiver, against a loopback server.
#include <memory>
#include <string>
#include <vector>

#include "sdk/ad_ids.h"
#include "sdk/network_handler.h"
#include "sdk/tests/document_fixture.h"
#include "sdk/tests/fetch_test_support.h"

namespace stunt::test {
namespace {

using ZebAdSdk::MarqelAds;
using ZebAdSdk::NetworkHandler;
using ZebAdSdk::XML;

// Drives one NetworkHandler through requests to a loopback server and checks what reaches its
// receiver, the test's delegate. SetUp creates the handler with the delegate attached; a test then
// sets an address, calls SendRequest and steps frames until the request is over. Delivery detaches
// the receiver, so a test that fetches again must attach it first. With forwardToStore on, results
// also reach the static MarqelAds store, where the load counter and the document kind show how
// they were taken.
class NetworkHandlerTest : public FetchTest {
protected:
    void SetUp() override {
        FetchTest::SetUp();
        bootWith();
        handler = NetworkHandler::create(delegate);
    }

    // Sends one request for `url` and waits until the handler is free again.
    void fetch(const std::string& url) {
        // A receiver must be attached beforehand. Without one SendRequest starts nothing, and the
        // wait below would end at once with no result.
        handler->url = url;
        handler->SendRequest();
        ASSERT_TRUE(stepUntil([&] { return !handler->requestInFlight(); }));
    }

    // Shared ownership, because a running fetch holds the handler too and can outlive this
    // reference.
    std::shared_ptr<NetworkHandler> handler;
};

TEST_F(NetworkHandlerTest, EachOutcomeReachesTheReceiverOnceAndClearsIt) {
    server.serveText("/ok.txt", "cipher-body");
    server.serveStatus("/missing.txt", 404, "gone");
    server.serveText("/parked.html", "<html><div class=\"site-info\">parked</div></html>");
    // A real document is a few kilobytes; one past the cap is refused.
    const std::string atCap(NetworkHandler::kMaxDocumentBytes, 'a');
    server.serveText("/at-cap.txt", atCap);
    server.serveText("/over-cap.txt", atCap + "b");
    struct Case {
        std::string name;
        std::string url;
        std::vector<std::string> successes;
        std::vector<std::string> failures;  // empty entry: any error text
    };
    const std::vector<Case> cases{
        {"success", server.url("/ok.txt"), {"cipher-body"}, {}},
        {"http error", server.url("/missing.txt"), {}, {""}},
        {"refused", refusedUrl(), {}, {""}},
        {"site-info page", server.url("/parked.html"), {}, {"No Ad File Found"}},
        {"document of the largest size", server.url("/at-cap.txt"), {atCap}, {}},
        {"document over the size cap", server.url("/over-cap.txt"), {}, {"response too large"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate->successes.clear();
        delegate->failures.clear();
        handler->networkDelegate = delegate;
        fetch(c.url);
        EXPECT_EQ(delegate->successes, c.successes);
        ASSERT_EQ(delegate->failures.size(), c.failures.size());
        for (std::size_t i = 0; i < c.failures.size(); ++i) {
            if (c.failures[i].empty()) {
                EXPECT_FALSE(delegate->failures[i].empty());
            } else {
                EXPECT_EQ(delegate->failures[i], c.failures[i]);
            }
        }
        EXPECT_FALSE(handler->networkDelegate) << "the receiver is cleared after delivery";
        EXPECT_EQ(engine::Log::contains("Configuration document " + c.url + " refused: longer than 1048576 bytes"),
                  c.url == server.url("/over-cap.txt"));
    }
}

TEST_F(NetworkHandlerTest, DebugLinesAppearOnlyInDebugMode) {
    server.serveStatus("/missing.txt", 500, "broken");
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug on" : "debug off");
        // Captured lines pile up, so a line from an earlier pass could otherwise satisfy or spoil
        // the checks of this one.
        engine::Log::clearCaptured();
        ZebAdSdk::UtilsZebSdk::isDebugOn = debug;
        handler->networkDelegate = delegate;
        fetch(server.url("/missing.txt"));
        EXPECT_EQ(logHasLineStartingWith("WWW Error: "), debug);
        EXPECT_EQ(engine::Log::contains("URL is: " + server.url("/missing.txt")), debug);
    }
}

TEST_F(NetworkHandlerTest, ResultsMoveTheLoadCounterAndTheDocumentKind) {
    server.serveText("/account.txt", encrypted(documentOf(requiredAttributes())));
    // A DN value of its own lets the last check of this test tell that the global document's
    // contents were stored.
    server.serveText("/global.txt", encrypted(documentOf(with(requiredAttributes(), "DN", "Global Maker"))));
    server.serveStatus("/down.txt", 503);
    struct Case {
        std::string name;
        XML kind;
        std::string path;
        // An arrived body sets the counter to 2 and a failure sets it to 1. Reading an account
        // document then takes it from 2 back to 0, while a global document leaves it at 2.
        int counter;
        XML kindAfter;
    };
    const std::vector<Case> cases{
        // The account document hands over to the global one and consumes the counter.
        {"account arrives", XML::AGlobal, "/account.txt", 0, XML::Global},
        {"global arrives", XML::Global, "/global.txt", 2, XML::Global},
        {"account fails", XML::AGlobal, "/down.txt", 1, XML::AGlobal},
    };
    delegate->forwardToStore = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarqelAds::isadIDS_loadcounter = 0;
        // If this stayed true after the first read, the store would refuse a further account
        // document.
        MarqelAds::isDataRead = false;
        Marqellocal::xmltype = c.kind;
        handler->networkDelegate = delegate;
        // The failing case requests /down.txt, whose 503 must leave the kind at AGlobal, so the
        // account document is still the one awaited.
        fetch(server.url(c.path));
        EXPECT_EQ(MarqelAds::isadIDS_loadcounter, c.counter);
        EXPECT_EQ(Marqellocal::xmltype, c.kindAfter);
        EXPECT_TRUE(delegate->storeErrors.empty());
    }
    EXPECT_EQ(ZebAdSdk::AGameUtils::MORE_APPS_DN, "Global Maker");
}

TEST_F(NetworkHandlerTest, ABodyThatIsNotCipherTextStillCountsAsArrivedAndKeepsTheStore) {
    MarqelAds::PackageA = "http://127.0.0.1/promo/icons/com.rampriders.kept.png";
    Marqellocal::xmltype = XML::AGlobal;
    server.serveText("/account.txt", "this is not cipher text");
    delegate->forwardToStore = true;
    fetch(server.url("/account.txt"));
    // The counter is set before decryption starts, so a body that cannot be decrypted still leaves
    // 2. The kind does not advance, and the package stored earlier is not touched.
    EXPECT_EQ(MarqelAds::isadIDS_loadcounter, 2);
    EXPECT_EQ(Marqellocal::xmltype, XML::AGlobal);
    EXPECT_EQ(MarqelAds::PackageA, "http://127.0.0.1/promo/icons/com.rampriders.kept.png");
    ASSERT_EQ(delegate->storeErrors.size(), 1u) << "the cipher error surfaces to the receiver";
    EXPECT_TRUE(engine::Log::contains("Ads Not Initialized"));
}

TEST_F(NetworkHandlerTest, OneRequestInFlightPerHandler) {
    // The delay keeps the first request open while SendRequest is called again. The second call
    // must be dropped, not queued, so the server sees one request and the receiver gets one body.
    server.serveDelayed("/slow.txt", "late", 200);
    handler->url = server.url("/slow.txt");
    handler->SendRequest();
    handler->SendRequest();
    EXPECT_TRUE(handler->requestInFlight());
    ASSERT_TRUE(stepUntil([&] { return !handler->requestInFlight(); }));
    EXPECT_EQ(server.requestCount("/slow.txt"), 1);
    EXPECT_EQ(delegate->successes, std::vector<std::string>{"late"});
}

TEST_F(NetworkHandlerTest, TheRoutineKeepsADroppedHandlerAlive) {
    server.serveDelayed("/slow.txt", "late", 100);
    // A weak pointer watches the handler without keeping it alive, so after the reset below only
    // the running routine can be holding it.
    std::weak_ptr<NetworkHandler> watch = handler;
    handler->url = server.url("/slow.txt");
    handler->SendRequest();
    handler.reset();
    EXPECT_FALSE(watch.expired());
    ASSERT_TRUE(stepUntil([&] { return delegate->calls() == 1; }));
    EXPECT_EQ(delegate->successes, std::vector<std::string>{"late"});
    // The result is delivered from inside the routine, which still holds the handler at that
    // moment. The extra frames let it end and let go.
    step(2);
    EXPECT_TRUE(watch.expired()) << "released once the routine ended";
}

TEST_F(NetworkHandlerTest, AReceiverDestroyedMidFetchDropsTheResultWithALogLine) {
    server.serveDelayed("/slow.txt", "late", 200);
    handler->url = server.url("/slow.txt");
    handler->SendRequest();
    // The test still holds the delegate itself, so it is the destruction of its scene object that
    // has to drop the result. One step must be enough for the handler to notice and free itself.
    engine::SceneObject::destroy(host);
    step(1);
    EXPECT_FALSE(handler->networkDelegate);
    EXPECT_FALSE(handler->requestInFlight());
    EXPECT_TRUE(logHasLineStartingWith("Configuration fetch of " + server.url("/slow.txt") + " dropped"));
}

TEST_F(NetworkHandlerTest, NothingIsSentWithoutAnActiveReceiver) {
    server.serveText("/ok.txt", "body");
    handler->url = server.url("/ok.txt");
    // Two ways of having no usable receiver are tried in turn: one whose host object is inactive,
    // then none at all. Both must leave the handler free with nothing in flight.
    host->setActive(false);
    handler->SendRequest();
    EXPECT_FALSE(handler->requestInFlight());
    handler->networkDelegate.reset();
    handler->SendRequest();
    EXPECT_FALSE(handler->requestInFlight());
    // Gives a request that was started by mistake some frames in which to show up at the delegate.
    step(3);
    EXPECT_EQ(delegate->calls(), 0);
}

TEST_F(NetworkHandlerTest, SeturlPicksTheAddressOfTheAwaitedKind) {
    MarqelAds::UR = "http://127.0.0.1:8642/config/global.txt";
    MarqelAds::AUR = "http://127.0.0.1:8642/config/account.txt";
    const std::vector<std::pair<XML, std::string>> cases{
        {XML::Global, MarqelAds::UR}, {XML::AGlobal, MarqelAds::AUR}, {XML::Local, "unchanged"}};
    for (const auto& [kind, expected] : cases) {
        // Set again for each kind, so that an address left by the case before cannot pass for a
        // fresh choice. For Local, seturl picks nothing and this text must survive.
        handler->url = "unchanged";
        Marqellocal::xmltype = kind;
        handler->seturl();
        EXPECT_EQ(handler->url, expected);
    }
}

}  // namespace
}  // namespace stunt::test
