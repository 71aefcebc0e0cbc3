/*
 * Runs the web client against a local HTTP server over real sockets. A test sets up routes on the
 * server, starts requests with WebRequest::get, and then drives them by calling WebClient::poll
 * until they are done. Results are read from the request object itself, which the test holds
 * through a shared pointer. The list of running requests is shared by the process, so each test
 * ends with WebClient::shutdown.
 */
#include "engine/net/web_request.h"

#include "tests/support/http_test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using Requests = std::vector<std::shared_ptr<WebRequest>>;

// Real sockets are involved, so a short sleep between frames keeps the loop from spinning.
bool pollUntilDone(const Requests& requests, double seconds = 20)
{
    // A steady clock is unaffected by changes to the system time, so the limit holds even if the
    // wall clock jumps.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto allDone = [&] {
        for (const auto& request : requests) {
            if (!request->isDone()) return false;
        }
        return true;
    };
    while (!allDone() && std::chrono::steady_clock::now() < deadline) {
        WebClient::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Checked once more after the loop, since the last poll may have finished the requests just as
    // the time ran out.
    return allDone();
}

bool pollUntilDone(const std::shared_ptr<WebRequest>& request, double seconds = 20)
{
    return pollUntilDone(Requests{request}, seconds);
}

class WebRequestTest : public ::testing::Test {
protected:
    // If the server does not start, the fatal failure makes gtest skip the test body.
    void SetUp() override { ASSERT_TRUE(server.start()); }
    void TearDown() override { WebClient::shutdown(); }
    stunt::test::HttpTestServer server;
};

TEST_F(WebRequestTest, FetchesTextAndBinaryBodies)
{
    const std::vector<std::uint8_t> binary{0x00, 0xff, 0x10, 0x00, 0x7f, 0x80};
    server.serveText("/hello.txt", "hello, track");
    server.serveBytes("/blob.bin", binary);

    auto text = WebRequest::get(server.url("/hello.txt"));
    auto bytes = WebRequest::get(server.url("/blob.bin"));
    EXPECT_FALSE(text->isDone());  // never completes inside get()
    ASSERT_TRUE(pollUntilDone({text, bytes}));

    EXPECT_EQ(text->error(), "");
    EXPECT_EQ(text->responseCode(), 200);
    EXPECT_EQ(text->text(), "hello, track");
    EXPECT_EQ(bytes->error(), "");
    EXPECT_EQ(bytes->bytes(), binary);
}

TEST_F(WebRequestTest, HttpErrorStatusFailsButKeepsTheBody)
{
    struct Case {
        std::string path;
        int status;
        std::string body;
    };
    // "/unrouted" is given no route below, so its 404 and body come from the server's own
    // fallback.
    const std::vector<Case> cases{{"/gone", 404, "no such level"}, {"/boom", 500, "server broke"}, {"/unrouted", 404, "not found"}};
    server.serveStatus("/gone", 404, "no such level");
    server.serveStatus("/boom", 500, "server broke");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = WebRequest::get(server.url(c.path));
        ASSERT_TRUE(pollUntilDone(request));
        EXPECT_TRUE(request->failed());
        // The message must contain the status, such as "HTTP 404"; the rest of its wording is
        // free.
        EXPECT_NE(request->error().find("HTTP " + std::to_string(c.status)), std::string::npos) << request->error();
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->text(), c.body);
    }
}

TEST_F(WebRequestTest, RefusedConnectionAndUnsupportedSchemeFail)
{
    const std::string refused = "http://127.0.0.1:" + std::to_string(stunt::test::HttpTestServer::refusedPort()) + "/x";
    auto request = WebRequest::get(refused);
    auto unsupported = WebRequest::get("gopher://127.0.0.1/x");
    ASSERT_TRUE(pollUntilDone({request, unsupported}));
    EXPECT_TRUE(request->failed());
    // No HTTP answer arrived, so there is no status and the code stays 0.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_TRUE(unsupported->failed());
}

TEST_F(WebRequestTest, BodyOverTheCapIsRejected)
{
    // One route declares its length up front, the other only streams; both must stop at the cap.
    const std::string huge(WebRequest::kMaxResponseBytes + 1, 'x');
    server.serveText("/declared", huge);
    server.serveChunked("/streamed", huge);

    for (const char* path : {"/declared", "/streamed"}) {
        SCOPED_TRACE(path);
        auto request = WebRequest::get(server.url(path));
        ASSERT_TRUE(pollUntilDone(request, 60));
        EXPECT_EQ(request->error(), "response too large");
        // Bytes received before the cap was hit may remain, but not more than the cap allows.
        EXPECT_LE(request->bytes().size(), WebRequest::kMaxResponseBytes);
    }
}

TEST_F(WebRequestTest, DelayedResponseCompletesOnALaterFrame)
{
    // The 500 delay leaves the request pending after a single poll, which lets the test see it
    // still counted as running.
    server.serveDelayed("/slow", "eventually", 500);
    auto request = WebRequest::get(server.url("/slow"));
    WebClient::poll();
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(WebClient::runningCount(), 1);
    ASSERT_TRUE(pollUntilDone(request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "eventually");
    EXPECT_EQ(WebClient::runningCount(), 0);
}

TEST_F(WebRequestTest, FollowsRedirectsButNotEndlessly)
{
    server.serveRedirect("/old", "/middle");
    server.serveRedirect("/middle", "/new");
    server.serveText("/new", "arrived");
    // A route that redirects to itself would go on forever without a limit in the client.
    server.serveRedirect("/loop", "/loop");

    auto chain = WebRequest::get(server.url("/old"));
    auto loop = WebRequest::get(server.url("/loop"));
    ASSERT_TRUE(pollUntilDone({chain, loop}));
    EXPECT_EQ(chain->error(), "");
    EXPECT_EQ(chain->text(), "arrived");
    EXPECT_TRUE(loop->failed());
    // Six requests are the first one plus five redirects.
    EXPECT_LE(server.requestCount("/loop"), 6);
}

TEST_F(WebRequestTest, ManyRequestsRunAtOnce)
{
    constexpr int kCount = 40;
    Requests requests;
    for (int i = 0; i < kCount; ++i) {
        server.serveDelayed("/item" + std::to_string(i), "body " + std::to_string(i), 50);
    }
    for (int i = 0; i < kCount; ++i) {
        requests.push_back(WebRequest::get(server.url("/item" + std::to_string(i))));
    }
    // Checked before any poll: a request counts as running as soon as get() returns, and 40 can be
    // open together.
    EXPECT_EQ(WebClient::runningCount(), kCount);
    ASSERT_TRUE(pollUntilDone(requests, 60));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(requests[static_cast<std::size_t>(i)]->error(), "");
        EXPECT_EQ(requests[static_cast<std::size_t>(i)]->text(), "body " + std::to_string(i));
        // One hit per route shows that nothing was sent twice or retried under load.
        EXPECT_EQ(server.requestCount("/item" + std::to_string(i)), 1);
    }
}

TEST_F(WebRequestTest, AbortedOrDroppedRequestsStopCleanly)
{
    server.serveDelayed("/slow", "late", 300);
    // Three requests to the same slow route end in different ways: one is aborted, one loses its
    // last owner here and one runs to the end.
    auto aborted = WebRequest::get(server.url("/slow"));
    auto dropped = WebRequest::get(server.url("/slow"));
    auto kept = WebRequest::get(server.url("/slow"));

    WebClient::poll();
    aborted->abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->error(), "aborted");
    // Releasing the test's pointer is enough to cancel the request. With the aborted one gone as
    // well, the count drops from three to one.
    dropped.reset();
    EXPECT_EQ(WebClient::runningCount(), 1);

    ASSERT_TRUE(pollUntilDone(kept));
    EXPECT_EQ(kept->text(), "late");
    // Looked at again after more polling, so a late answer must not replace the aborted state or
    // add bytes.
    EXPECT_EQ(aborted->error(), "aborted");
    EXPECT_TRUE(aborted->bytes().empty());
}

TEST_F(WebRequestTest, WaitAllDrivesTransfersWithoutAFrameLoop)
{
    server.serveDelayed("/a", "A", 100);
    auto request = WebRequest::get(server.url("/a"));
    // Takes the place of the poll loop: when it returns, the request is already complete.
    WebClient::waitAll(20);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), "A");
}

}  // namespace
}  // namespace engine
