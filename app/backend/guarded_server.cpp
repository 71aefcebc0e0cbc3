#include "app/backend/guarded_server.h"

#include "app/backend/request_framing.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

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
// slowly the bytes trickle in; the head is read ahead (checked before httplib parses it), and a
// buffer spares one system call per header byte.
class DeadlineStream : public httplib::Stream {
public:
    explicit DeadlineStream(socket_t sock) : sock_(sock) {}

    void startRequest(Clock::time_point deadline) { deadline_ = deadline; }
    bool hasBufferedBytes() const { return begin_ < buffer_.size(); }

    enum class Head { Whole, TooLarge, Cut };
    // Reads until the buffer holds a whole request head (up to its blank line) of at most
    // `maxBytes`, and gives it without the blank line; Cut when the client stops or the deadline passes.
    Head readHead(std::size_t maxBytes, std::string_view& head) {
        buffer_.erase(0, begin_);
        begin_ = 0;
        for (std::size_t searched = 0;;) {
            const std::size_t end = headEnd(searched);
            if (end != std::string::npos) {
                head = std::string_view(buffer_).substr(0, end);
                return end > maxBytes ? Head::TooLarge : Head::Whole;
            }
            if (buffer_.size() > maxBytes) return Head::TooLarge;
            searched = buffer_.size() >= 3 ? buffer_.size() - 3 : 0;
            if (fill() <= 0) return Head::Cut;
        }
    }

    bool is_readable() const override { return hasBufferedBytes() || waitFor(sock_, POLLIN, deadline_); }
    bool is_writable() const override { return waitFor(sock_, POLLOUT, Clock::now() + std::chrono::seconds(5)); }

    ssize_t read(char* ptr, size_t size) override {
        if (!hasBufferedBytes()) {
            const ssize_t n = fill();
            if (n <= 0) return n;
        }
        const size_t n = std::min(size, buffer_.size() - begin_);
        std::copy(buffer_.data() + begin_, buffer_.data() + begin_ + n, ptr);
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
    // The end of the head's last line (after its "\n") when a blank line follows it in the buffer.
    std::size_t headEnd(std::size_t from) const {
        for (std::size_t at = buffer_.find('\n', from); at != std::string::npos; at = buffer_.find('\n', at + 1)) {
            const std::string_view rest = std::string_view(buffer_).substr(at + 1);
            if (rest.starts_with('\n') || rest.starts_with("\r\n")) return at + 1;
        }
        return std::string::npos;
    }

    // Appends what the socket has by the deadline; what recv returned, or -1 at the deadline.
    ssize_t fill() {
        if (begin_ == buffer_.size()) {
            buffer_.clear();
            begin_ = 0;
        }
        if (!waitFor(sock_, POLLIN, deadline_)) return -1;
        char chunk[4096];
        const ssize_t n = ::recv(sock_, chunk, sizeof chunk, 0);
        if (n > 0) buffer_.append(chunk, static_cast<size_t>(n));
        return n;
    }

    socket_t sock_;
    Clock::time_point deadline_ = Clock::now();
    std::string buffer_;
    size_t begin_ = 0;
};

void sendAnswer(httplib::Stream& stream, std::string_view answer) { stream.write(answer.data(), answer.size()); }

constexpr std::string_view kBusy = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 5\r\nConnection: close\r\n\r\nbusy\n";
constexpr std::string_view kBadHead =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 12\r\nConnection: close\r\n\r\nbad request\n";

std::string clientOf(socket_t sock) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    std::string ip;
    int port = 0;
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
    return ip;
}

}  // namespace

GuardedServer::GuardedServer(ServerLimits limits)
    : limits_(limits), registry_(limits.maxConnections, limits.perClient) {
    const std::size_t workers = std::max(limits_.workers, limits_.maxConnections + 1);
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // Only for the Keep-Alive header httplib writes: the loop below applies the limits.
    set_keep_alive_max_count(limits_.requestsPerConnection);
    set_keep_alive_timeout(std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits_.keepAliveIdle).count()));
}

int GuardedServer::bindTo(const std::string& host, int port) {
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound > 0) {
        ::listen(svr_sock_, SOMAXCONN);  // a second listen() only widens the queue
        // A connection is handed over once its first bytes are in: one that sends nothing waits
        // in the kernel, not on a worker, and a new one is never closed to make room before its
        // request could arrive.
        const int seconds = static_cast<int>(std::max<long long>(1, std::chrono::duration_cast<std::chrono::seconds>(limits_.keepAliveIdle).count()));
        ::setsockopt(svr_sock_, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
    }
    return bound;
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    bool served = false;
    if (const std::optional<ConnectionRegistry::Id> id = registry_.admit(sock, clientOf(sock))) {
        served = serve(sock, *id);
        registry_.leave(*id);
    } else {
        ++refused_;
        DeadlineStream stream(sock);
        sendAnswer(stream, kBusy);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

bool GuardedServer::serve(socket_t sock, ConnectionRegistry::Id id) {
    DeadlineStream stream(sock);
    bool served = false;
    for (std::size_t left = limits_.requestsPerConnection; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        registry_.setIdle(id, true);
        const bool pressed = registry_.underPressure();
        // The next request must start within the idle time and its head arrive whole by its deadline.
        const auto idle = pressed ? limits_.pressedKeepAliveIdle : limits_.keepAliveIdle;
        if (!stream.hasBufferedBytes() && !waitFor(sock, POLLIN, Clock::now() + idle)) break;
        stream.startRequest(Clock::now() + (pressed ? limits_.pressedRequestDeadline : limits_.requestDeadline));
        std::string_view head;
        const DeadlineStream::Head read = stream.readHead(limits_.maxHeadBytes, head);
        if (read == DeadlineStream::Head::Cut) break;
        if (read == DeadlineStream::Head::TooLarge || framingProblem(head)) {
            sendAnswer(stream, kBadHead);
            break;
        }
        registry_.setIdle(id, false);
        // The body and the answer get the full deadline again.
        stream.startRequest(Clock::now() + limits_.requestDeadline);
        bool closed = false;
        served = process_request(stream, left == 1, closed, nullptr);
        if (!served || closed) break;
    }
    return served;
}

}  // namespace stunt::backend
