#pragma once
// The server's open connections by client, so that a new connection gets room by closing one
// that only holds a worker (idle: waiting for a request, or for the rest of its head, with no
// bytes waiting to be read), oldest idle first, instead of being refused: idle sockets cannot
// starve the clients that send requests.
// Closing means shutting the socket down; its own worker then sees the end and leaves.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>

namespace stunt::backend {

class ConnectionRegistry {
public:
    using Clock = std::chrono::steady_clock;
    using Id = std::uint64_t;

    ConnectionRegistry(std::size_t maxConnections, std::size_t perClient)
        : maxConnections_(maxConnections), perClient_(perClient) {}

    // Registers `sock` of `client` (its address), idle. A client at its own cap gives up its
    // oldest idle connection, else the server at its cap gives up its oldest idle one; nothing
    // when there is no idle one to close (then the connection is refused).
    std::optional<Id> admit(int sock, const std::string& client);
    // Idle while waiting for a request head; busy from a whole head to the end of its answer.
    void setIdle(Id id, bool idle);
    // Before the socket is closed: it is never shut down once this has returned.
    void leave(Id id);

    // Past half the cap the server is under pressure: requests get shorter deadlines.
    bool underPressure() const;
    std::size_t open() const;
    std::size_t closedIdle() const;

private:
    struct Connection {
        Id id;
        int sock;
        std::string client;
        bool idle = true;
        bool closing = false;  // shut down, its worker not yet gone
        Clock::time_point idleSince;
    };
    using List = std::list<Connection>;

    std::size_t countLive(const std::string* client) const;
    bool closeOldestIdle(const std::string* client);
    List::iterator find(Id id);

    const std::size_t maxConnections_;
    const std::size_t perClient_;
    mutable std::mutex mutex_;
    List connections_;
    Id nextId_ = 1;
    std::size_t closedIdle_ = 0;
};

}  // namespace stunt::backend
