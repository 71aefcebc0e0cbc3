// Slow clients (a header byte now and then), idle ones and ambiguous requests against the
// backend's server: normal requests are still answered, idle connections make room for them, the
// slow ones are dropped at their deadline, and a request cannot hide behind another.
#include "app/backend/guarded_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace stunt::backend {
namespace {

using namespace std::chrono_literals;

class GuardedServerTest : public ::testing::Test {
protected:
    void start(ServerLimits limits) {
        server = std::make_unique<GuardedServer>(limits);
        server->Get("/probe", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
        server->Post("/probe", [](const httplib::Request&, httplib::Response& r) { r.set_content("posted", "text/plain"); });
        server->Get("/hold", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock lock(holdMutex);
            holdRelease.wait(lock, [this] { return released; });
            r.set_content("held", "text/plain");
        });
        port = server->bindTo("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        release();
        for (int fd : slow) ::close(fd);
        if (server) server->stop();
        if (thread.joinable()) thread.join();
    }

    void release() {
        {
            std::lock_guard lock(holdMutex);
            released = true;
        }
        holdRelease.notify_all();
    }

    // A client that sends the start of a request and then nothing more; from 127.0.0.<host>.
    int openSlowClient(const std::string& start = "GET /probe HTTP/1.1\r\nHo", int host = 1) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(INADDR_LOOPBACK - 1 + static_cast<uint32_t>(host));
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (!start.empty()) {
            EXPECT_EQ(::send(fd, start.data(), start.size(), MSG_NOSIGNAL), static_cast<ssize_t>(start.size()));
        }
        slow.push_back(fd);
        return fd;
    }

    // What the server sent before closing `fd`, waiting at most `limit`; "open" while it stays open.
    static std::string answerBeforeClose(int fd, std::chrono::milliseconds limit) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p{fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return "open";
            char buffer[512];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return got;
            got.append(buffer, static_cast<size_t>(n));
        }
    }

    int probe() {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(2);
        client.set_read_timeout(2);
        auto result = client.Get("/probe");
        return result ? result->status : -1;
    }

    // Waits until the server has taken `count` connections (counted, refused or closed).
    void waitUntilTaken(std::size_t count) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (server->openConnections() + server->refusedConnections() + server->closedIdleConnections() < count &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }

    std::mutex holdMutex;
    std::condition_variable holdRelease;
    bool released = false;
    std::unique_ptr<GuardedServer> server;
    std::thread thread;
    int port = 0;
    std::vector<int> slow;
};

ServerLimits testLimits() {
    ServerLimits limits;
    limits.requestDeadline = 400ms;
    limits.keepAliveIdle = 400ms;
    limits.maxConnections = 12;
    limits.perClient = 12;
    limits.workers = 24;
    return limits;
}

TEST_F(GuardedServerTest, NormalRequestsAreAnsweredWhileSlowClientsHangOn) {
    start(testLimits());
    // Below the cap, with room for a finished probe the server has not yet counted out.
    std::vector<int> clients;
    for (int i = 0; i < 9; ++i) clients.push_back(openSlowClient(i % 3 == 0 ? "" : "GET /probe HTTP/1.1\r\nHo"));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(probe(), 200) << "request " << i;
    // Every slow or silent client is dropped by its deadline (a cut request is answered 400).
    for (int fd : clients) {
        const std::string answer = answerBeforeClose(fd, 3000ms);
        EXPECT_TRUE(answer.empty() || answer.rfind("HTTP/1.1 400", 0) == 0) << answer;
    }
    EXPECT_EQ(probe(), 200);
}

TEST_F(GuardedServerTest, ConnectionsPastTheCapAreAnsweredBusyAtOnceWhenNoneIsIdle) {
    start(testLimits());
    for (int i = 0; i < 12; ++i) openSlowClient("GET /hold HTTP/1.1\r\nHost: x\r\n\r\n", 2 + i);
    waitUntilTaken(12);
    ASSERT_EQ(server->openConnections(), 12u) << "refused " << server->refusedConnections();
    const int extra = openSlowClient();
    const std::string busy = answerBeforeClose(extra, 3000ms);
    EXPECT_EQ(busy.rfind("HTTP/1.1 503", 0), 0u) << busy;
    EXPECT_EQ(server->refusedConnections(), 1u);
    EXPECT_EQ(server->closedIdleConnections(), 0u) << "a busy connection is never closed for room";
    release();
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(answerBeforeClose(slow[i], 3000ms).rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(probe(), 200);
}

// Idle connections (a request begun, then nothing) by the hundred, from many addresses and from
// the probes' own: each new one closes the oldest idle one, so every normal request is answered,
// and the newest idle ones are the ones still open. Connections that send nothing at all never
// reach a worker.
TEST_F(GuardedServerTest, NormalRequestsAreAnsweredWhileThreeHundredIdleConnectionsAreHeld) {
    ServerLimits limits = testLimits();
    limits.perClient = 6;
    limits.requestDeadline = limits.keepAliveIdle = 30s;  // only room-making closes them here
    limits.pressedRequestDeadline = limits.pressedKeepAliveIdle = 30s;
    start(limits);
    for (int i = 0; i < 100; ++i) openSlowClient("", 1 + i % 60);
    for (int i = 0; i < 300; ++i) openSlowClient(i % 2 ? "GET" : "GET /probe HTTP/1.1\r\nHo", 1 + i % 60);
    waitUntilTaken(300);
    EXPECT_EQ(answerBeforeClose(slow[100], 2000ms), "") << "the oldest idle connection was closed";
    EXPECT_EQ(answerBeforeClose(slow.back(), 100ms), "open") << "the newest idle one was kept";
    for (int i = 0; i < 32; ++i) EXPECT_EQ(probe(), 200) << "request " << i;
    EXPECT_LE(server->openConnections(), 12u);
}

// One client at its share gives up its own oldest idle connection; another client's stay open.
TEST_F(GuardedServerTest, AClientPastItsShareLosesItsOwnOldestIdleConnection) {
    ServerLimits limits = testLimits();
    limits.perClient = 4;
    limits.requestDeadline = limits.keepAliveIdle = 30s;
    start(limits);
    const int other = openSlowClient("GET /probe HTTP/1.1\r\nHo", 3);
    std::vector<int> greedy;
    for (std::size_t i = 0; i < 7; ++i) {
        greedy.push_back(openSlowClient("GET /probe HTTP/1.1\r\nHo", 2));
        waitUntilTaken(i + 2);  // one at a time: which is oldest is then certain
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(answerBeforeClose(greedy[i], 2000ms), "") << i;
    for (int i = 3; i < 7; ++i) EXPECT_EQ(answerBeforeClose(greedy[i], 50ms), "open") << i;
    EXPECT_EQ(answerBeforeClose(other, 50ms), "open");
    EXPECT_EQ(server->closedIdleConnections(), 3u);
}

// Past half the cap a request's head gets the shorter deadline.
TEST_F(GuardedServerTest, UnderPressureASlowHeadIsDroppedSooner) {
    ServerLimits limits = testLimits();
    limits.requestDeadline = limits.keepAliveIdle = 30s;
    limits.pressedRequestDeadline = limits.pressedKeepAliveIdle = 200ms;
    start(limits);
    for (int i = 0; i < 7; ++i) openSlowClient("GET /hold HTTP/1.1\r\nHost: x\r\n\r\n", 2 + i);
    waitUntilTaken(7);
    const int late = openSlowClient("GET /probe HTTP/1.1\r\nHo");
    EXPECT_NE(answerBeforeClose(late, 2000ms), "open");
    release();
}

// Heads whose body length is ambiguous are answered 400 and the connection closed, so the request
// hidden behind one is never answered; a plain body passes.
TEST_F(GuardedServerTest, AmbiguousBodyLengthsAreAnsweredBadRequestAndClosed) {
    start(testLimits());
    const std::string hidden = "GET /probe HTTP/1.1\r\nHost: x\r\n\r\n";
    const struct {
        std::string headers;
        std::string body;
        const char* status;
    } cases[] = {
        {"Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n", "HTTP/1.1 400"},
        {"Content-Length: 5\r\nContent-Length: 0\r\n", "", "HTTP/1.1 400"},
        {"Transfer-Encoding : chunked\r\n", "0\r\n\r\n", "HTTP/1.1 400"},
        {"Content-Length: 5\r\n", "hello", "HTTP/1.1 200"},
    };
    for (const auto& c : cases) {
        const int fd = openSlowClient("POST /probe HTTP/1.1\r\nHost: x\r\n" + c.headers + "\r\n" + c.body + hidden);
        const std::string answer = answerBeforeClose(fd, 3000ms);
        EXPECT_EQ(answer.rfind(c.status, 0), 0u) << c.headers << answer;
        const bool refused = std::string(c.status) == "HTTP/1.1 400";
        if (refused) EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << "one answer, then closed: " << answer;
        else EXPECT_NE(answer.find("\r\n\r\nok"), std::string::npos) << "the next request on a plain connection";
    }
}

TEST_F(GuardedServerTest, AConnectionServesSeveralRequestsThenCloses) {
    ServerLimits limits = testLimits();
    limits.requestsPerConnection = 3;
    start(limits);
    const int fd = openSlowClient("");
    const std::string three = "GET /probe HTTP/1.1\r\nHost: x\r\n\r\nGET /probe HTTP/1.1\r\nHost: x\r\n\r\n"
                              "GET /probe HTTP/1.1\r\nHost: x\r\n\r\nGET /probe HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_EQ(::send(fd, three.data(), three.size(), MSG_NOSIGNAL), static_cast<ssize_t>(three.size()));
    const std::string answers = answerBeforeClose(fd, 3000ms);
    size_t count = 0;
    for (size_t at = answers.find("HTTP/1.1 200"); at != std::string::npos; at = answers.find("HTTP/1.1 200", at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << answers;
    EXPECT_NE(answers.find("Connection: close"), std::string::npos);
}

}  // namespace
}  // namespace stunt::backend
