/*
 * Keeps a mutex-guarded list of connections, from admit() through setIdle() to leave(). The
 * private helpers take no lock and rely on the public method that calls them to hold it.
 */
#include "app/backend/connection_registry.h"

#include <sys/ioctl.h>
#include <sys/socket.h>

namespace stunt::backend {

// Null counts all clients. Closing entries are left out, so their place is free before their
// worker has gone.
std::size_t ConnectionRegistry::countLive(const std::string* client) const {
    std::size_t n = 0;
    for (const Connection& c : connections_)
        if (!c.closing && (!client || c.client == *client)) ++n;
    return n;
}

namespace {

// Bytes of a request that its worker has not read yet: the connection is about to be served.
bool hasWaitingBytes(int sock) {
    int waiting = 0;
    return ::ioctl(sock, FIONREAD, &waiting) == 0 && waiting > 0;
}

}  // namespace

// Only marks and shuts down; the entry stays listed until its worker calls leave().
bool ConnectionRegistry::closeOldestIdle(const std::string* client) {
    Connection* oldest = nullptr;
    for (Connection& c : connections_)
        if (c.idle && !c.closing && (!client || c.client == *client) && (!oldest || c.idleSince < oldest->idleSince) &&
            !hasWaitingBytes(c.sock))
            oldest = &c;
    if (!oldest) return false;
    oldest->closing = true;
    // The reading side only: its worker sees the end of input and leaves; one that has just read
    // a whole head can still answer it.
    ::shutdown(oldest->sock, SHUT_RD);
    ++closedIdle_;
    return true;
}

std::optional<ConnectionRegistry::Id> ConnectionRegistry::admit(int sock, const std::string& client) {
    std::lock_guard lock(mutex_);
    if (countLive(&client) >= perClient_ && !closeOldestIdle(&client)) return std::nullopt;
    // Counted afresh: with a cap of 8 reached, a connection closed by the line above leaves 7, and
    // no second one is closed.
    if (countLive(nullptr) >= maxConnections_ && !closeOldestIdle(nullptr)) return std::nullopt;
    const Id id = nextId_++;
    connections_.push_back(Connection{id, sock, client, true, false, Clock::now()});
    return id;
}

ConnectionRegistry::List::iterator ConnectionRegistry::find(Id id) {
    for (auto it = connections_.begin(); it != connections_.end(); ++it)
        if (it->id == id) return it;
    return connections_.end();
}

void ConnectionRegistry::setIdle(Id id, bool idle) {
    std::lock_guard lock(mutex_);
    const auto it = find(id);
    // Repeating the same state changes nothing, so idleSince keeps the moment idleness began.
    if (it == connections_.end() || it->idle == idle) return;
    it->idle = idle;
    if (idle) it->idleSince = Clock::now();
}

void ConnectionRegistry::leave(Id id) {
    // Under the same lock as the shutdown in admit(), so a removed socket's number, once reused,
    // cannot be hit.
    std::lock_guard lock(mutex_);
    const auto it = find(id);
    if (it != connections_.end()) connections_.erase(it);
}

bool ConnectionRegistry::underPressure() const {
    std::lock_guard lock(mutex_);
    // Strictly more than half: with a cap of 8, 4 live connections are no pressure, 5 are.
    return 2 * countLive(nullptr) > maxConnections_;
}

std::size_t ConnectionRegistry::open() const {
    std::lock_guard lock(mutex_);
    return countLive(nullptr);
}

std::size_t ConnectionRegistry::closedIdle() const {
    std::lock_guard lock(mutex_);
    return closedIdle_;
}

}  // namespace stunt::backend
