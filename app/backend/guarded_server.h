#pragma once
// The demo backend's HTTP server: cpp-httplib's request handling with limits that keep slow or
// idle clients from holding every worker. Each request head must arrive whole within a deadline,
// a connection serves a few requests and may idle only briefly between them. A new connection
// gets room by closing an idle one (the client's own oldest when it holds its share, else the
// oldest of all); past half the cap the deadlines shorten. Only when every connection is busy is
// a new one answered 503 at once (workers outnumber the cap, so such answers never queue). A head
// whose body length is ambiguous is answered 400 and the connection closed.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

#include "app/backend/connection_registry.h"

namespace stunt::backend {

struct ServerLimits {
    std::chrono::milliseconds requestDeadline{5000};  // from the first byte awaited to the last header
    std::chrono::milliseconds keepAliveIdle{2000};    // between requests on one connection
    // Both, past half the cap of connections.
    std::chrono::milliseconds pressedRequestDeadline{1000};
    std::chrono::milliseconds pressedKeepAliveIdle{300};
    std::size_t requestsPerConnection = 20;
    std::size_t maxConnections = 48;
    std::size_t perClient = 16;  // connections of one address
    std::size_t maxHeadBytes = 16 * 1024;
    std::size_t workers = 80;
};

class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(ServerLimits limits = {});

    // Binds to `port` on `host` (0: any free port) with room for a burst of connections in the
    // listen queue (httplib's own is 5); returns the port, or -1.
    int bindTo(const std::string& host, int port);

    // Connections being served now, those refused for the cap and the idle ones closed to make
    // room, since the start.
    std::size_t openConnections() const { return registry_.open(); }
    std::size_t refusedConnections() const { return refused_.load(); }
    std::size_t closedIdleConnections() const { return registry_.closedIdle(); }

private:
    bool process_and_close_socket(socket_t sock) override;
    bool serve(socket_t sock, ConnectionRegistry::Id id);

    ServerLimits limits_;
    ConnectionRegistry registry_;
    std::atomic<std::size_t> refused_{0};
};

}  // namespace stunt::backend
