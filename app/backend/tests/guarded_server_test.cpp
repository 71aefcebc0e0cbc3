// Slow clients (a header byte now and then) and idle ones against the backend's server: normal
// requests are still answered, and the slow ones are dropped at their deadline.
#include "app/backend/guarded_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
        port = server->bindTo("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        for (int fd : slow) ::close(fd);
        if (server) server->stop();
        if (thread.joinable()) thread.join();
    }

    // A client that sends the start of a request and then nothing more.
    int openSlowClient(const std::string& start = "GET /probe HTTP/1.1\r\nHo") {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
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
    limits.workers = 14;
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

TEST_F(GuardedServerTest, ConnectionsPastTheCapAreAnsweredBusyAtOnce) {
    start(testLimits());
    for (int i = 0; i < 12; ++i) openSlowClient();
    // Let the server take all twelve before the next one arrives.
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (server->openConnections() < 12 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ASSERT_EQ(server->openConnections(), 12u) << "refused " << server->refusedConnections();
    const int extra = openSlowClient();
    const std::string busy = answerBeforeClose(extra, 3000ms);
    EXPECT_EQ(busy.rfind("HTTP/1.1 503", 0), 0u) << busy;
    EXPECT_GE(server->refusedConnections(), 1u);
    // Once the slow ones have been dropped, requests are served again.
    for (size_t i = 0; i < 12; ++i) answerBeforeClose(slow[i], 3000ms);
    EXPECT_EQ(probe(), 200);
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
