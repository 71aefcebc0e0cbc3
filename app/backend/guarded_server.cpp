#include "app/backend/guarded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace stunt::backend {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until `sock` has the event or the time is up; false on time-out or error.
bool waitFor(socket_t sock, short event, Clock::time_point until) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{sock, event, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (n > 0) return (p.revents & (event | POLLHUP | POLLERR)) != 0;
        if (n < 0 && errno != EINTR) return false;
    }
}

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        port = ntohs(in.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
        port = ntohs(in6.sin6_port);
    }
    ip = text;
}

// The connection as httplib reads and writes it. Reads stop at the request's deadline, however
// slowly the bytes trickle in; a small buffer spares one system call per header byte.
class DeadlineStream : public httplib::Stream {
public:
    explicit DeadlineStream(socket_t sock) : sock_(sock) {}

    void startRequest(Clock::time_point deadline) { deadline_ = deadline; }
    bool hasBufferedBytes() const { return begin_ < end_; }

    bool is_readable() const override { return hasBufferedBytes() || waitFor(sock_, POLLIN, deadline_); }
    bool is_writable() const override { return waitFor(sock_, POLLOUT, Clock::now() + std::chrono::seconds(5)); }

    ssize_t read(char* ptr, size_t size) override {
        if (!hasBufferedBytes()) {
            if (!waitFor(sock_, POLLIN, deadline_)) return -1;
            const ssize_t n = ::recv(sock_, buffer_, sizeof buffer_, 0);
            if (n <= 0) return n;
            begin_ = 0;
            end_ = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, end_ - begin_);
        std::copy(buffer_ + begin_, buffer_ + begin_ + n, ptr);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        return ::send(sock_, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
    }
    socket_t socket() const override { return sock_; }

private:
    socket_t sock_;
    Clock::time_point deadline_ = Clock::now();
    char buffer_[4096];
    size_t begin_ = 0;
    size_t end_ = 0;
};

struct OpenCount {
    std::atomic<std::size_t>& count;
    const std::size_t value = ++count;
    ~OpenCount() { --count; }
};

}  // namespace

GuardedServer::GuardedServer(ServerLimits limits) : limits_(limits) {
    const std::size_t workers = std::max(limits_.workers, limits_.maxConnections + 1);
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // Only for the Keep-Alive header httplib writes: the loop below applies the limits.
    set_keep_alive_max_count(limits_.requestsPerConnection);
    set_keep_alive_timeout(std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits_.keepAliveIdle).count()));
}

int GuardedServer::bindTo(const std::string& host, int port) {
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound > 0) ::listen(svr_sock_, SOMAXCONN);  // a second listen() only widens the queue
    return bound;
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    const OpenCount open{open_};
    DeadlineStream stream(sock);
    bool served = false;
    if (open.value > limits_.maxConnections) {
        ++refused_;
        static constexpr char kBusy[] =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 5\r\nConnection: close\r\n\r\nbusy\n";
        stream.write(kBusy, sizeof kBusy - 1);
    } else {
        for (std::size_t left = limits_.requestsPerConnection; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
            // The next request must start within the idle time and arrive whole by its deadline.
            if (!stream.hasBufferedBytes() && !waitFor(sock, POLLIN, Clock::now() + limits_.keepAliveIdle)) break;
            stream.startRequest(Clock::now() + limits_.requestDeadline);
            bool closed = false;
            served = process_request(stream, left == 1, closed, nullptr);
            if (!served || closed) break;
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

}  // namespace stunt::backend
