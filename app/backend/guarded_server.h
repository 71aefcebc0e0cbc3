#pragma once
// The demo backend's HTTP server: cpp-httplib's request handling with limits that keep slow or
// idle clients from holding every worker. Each request must arrive whole within a deadline, a
// connection serves a few requests and may idle only briefly between them, and connections past
// a cap are answered 503 at once (workers outnumber the cap, so such answers never queue).
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace stunt::backend {

struct ServerLimits {
    std::chrono::milliseconds requestDeadline{5000};  // from the first byte awaited to the last header
    std::chrono::milliseconds keepAliveIdle{2000};    // between requests on one connection
    std::size_t requestsPerConnection = 20;
    std::size_t maxConnections = 48;
    std::size_t workers = 64;
};

class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(ServerLimits limits = {});

    // Binds to `port` on `host` (0: any free port) with room for a burst of connections in the
    // listen queue (httplib's own is 5); returns the port, or -1.
    int bindTo(const std::string& host, int port);

    // Connections being served now, and those refused for the cap since the start.
    std::size_t openConnections() const { return open_.load(); }
    std::size_t refusedConnections() const { return refused_.load(); }

private:
    bool process_and_close_socket(socket_t sock) override;

    ServerLimits limits_;
    std::atomic<std::size_t> open_{0};
    std::atomic<std::size_t> refused_{0};
};

}  // namespace stunt::backend
