/*
 * Runs a real HTTP server on a free loopback port and answers GET requests from a table of routes
 * that tests fill in. The serve methods each build a Route and store it under its path; a worker
 * thread looks it up when a request arrives, counts the request and writes the response. Routes
 * and counts share one mutex, so tests can change or read them while the server runs. The port is
 * known only after start succeeds, so url must be called after it.
 */
#include "tests/support/http_test_server.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace stunt::test {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// A delayed route sleeps on its worker, so this also limits how many delayed responses can wait
// side by side.
constexpr int kWorkerThreads = 32;
constexpr int kListenBacklog = 128;

// What one path answers. The handler tries location first, then filePath, then chunked, and
// otherwise sends body whole; delayMs applies ahead of them all.
struct Route {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::string filePath;
    std::string location;
    int delayMs = 0;
    bool chunked = false;
};

// The server library listens with a backlog of 5, so a burst of connections would see dropped SYNs
// and second-long retransmits; listening again on the same socket only raises the backlog.
void widenListenBacklog(int port)
{
    // Finds the server's socket by walking the process's open descriptors, since only the port is
    // known here. If the folder cannot be opened, the loop body does not run and the backlog stays
    // as it was.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        int listening = 0;
        socklen_t optionLength = sizeof listening;
        sockaddr_in address{};
        socklen_t addressLength = sizeof address;
        // Matches a descriptor that is a listening IPv4 socket on this port. The port is stored in
        // network byte order, hence ntohs before comparing; descriptors that are not sockets fail
        // the first call and are passed over.
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &optionLength) == 0 && listening != 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressLength) == 0 && address.sin_family == AF_INET &&
            ntohs(address.sin_port) == port) {
            ::listen(fd, kListenBacklog);
            return;
        }
    }
}

// Returns false and leaves out untouched when the file cannot be opened; an empty file counts as
// success and gives an empty string.
bool readWholeFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

}  // namespace

// Shared between the test's thread and the server's workers. The mutex guards routes and counts;
// server and thread are handled by start and stop alone.
struct HttpTestServer::State {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    mutable std::mutex mutex;
    // Shared pointers to constant routes let a request finish with the route it found, even if the
    // test replaces or clears it meanwhile.
    std::map<std::string, std::shared_ptr<const Route>> routes;
    std::map<std::string, int> counts;

    void set(const std::string& path, Route route)
    {
        // Request paths begin with a slash, so "probe" is stored as "/probe" to match them.
        const std::string key = path.empty() || path[0] != '/' ? "/" + path : path;
        std::lock_guard lock(mutex);
        routes[key] = std::make_shared<const Route>(std::move(route));
    }

    std::shared_ptr<const Route> lookup(const std::string& path)
    {
        std::lock_guard lock(mutex);
        // Counted before the search, so requests to paths without a route are included.
        ++counts[path];
        auto it = routes.find(path);
        return it == routes.end() ? nullptr : it->second;
    }

    void handle(const httplib::Request& request, httplib::Response& response)
    {
        const std::shared_ptr<const Route> route = lookup(request.path);
        if (!route) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        // The lock was released when lookup returned, so a sleeping request does not hold up
        // others or the test.
        if (route->delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(route->delayMs));
        }
        response.status = route->status;
        if (!route->location.empty()) {
            response.set_redirect(route->location, route->status);
            return;
        }
        if (!route->filePath.empty()) {
            std::string content;
            // Read on every request, so later changes to the file show up; a file that cannot be
            // read gives 404.
            if (!readWholeFile(route->filePath, content)) {
                response.status = 404;
                response.set_content("not found", "text/plain");
                return;
            }
            response.set_content(content, route->contentType.c_str());
            return;
        }
        if (route->chunked) {
            // The library calls this provider after handle has returned, so the lambda holds its
            // own reference to keep the body alive.
            response.set_chunked_content_provider(route->contentType.c_str(), [route](std::size_t offset, httplib::DataSink& sink) {
                // A body of 100000 bytes goes out as 65536 and then 34464, where offset plus count
                // reaches the size and ends the stream. An empty body writes nothing and ends on
                // the first call.
                const std::size_t count = std::min(kChunkBytes, route->body.size() - offset);
                if (count > 0 && !sink.write(route->body.data() + offset, count)) {
                    return false;
                }
                if (offset + count >= route->body.size()) {
                    sink.done();
                }
                return true;
            });
            return;
        }
        response.set_content(route->body, route->contentType.c_str());
    }
};

HttpTestServer::HttpTestServer() : state_(std::make_unique<State>()) {}

HttpTestServer::~HttpTestServer()
{
    stop();
}

bool HttpTestServer::start()
{
    if (state_->thread.joinable()) {
        return true;
    }
    auto server = std::make_unique<httplib::Server>();
    server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // One request per connection: an idle keep-alive connection would otherwise hold a worker.
    server->set_keep_alive_max_count(1);
    // One catch-all handler leaves path matching to the route table, so routes can be added after
    // the server has started.
    server->Get(".*", [state = state_.get()](const httplib::Request& request, httplib::Response& response) {
        state->handle(request, response);
    });
    const int boundPort = server->bind_to_any_port("127.0.0.1");
    if (boundPort <= 0) {
        return false;
    }
    port_ = boundPort;
    widenListenBacklog(boundPort);
    // Taken before the move below; the object stays in place until stop has joined the thread that
    // uses this pointer.
    httplib::Server* raw = server.get();
    state_->server = std::move(server);
    state_->thread = std::thread([raw] { raw->listen_after_bind(); });
    // stop() only takes effect once the accept loop runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!raw->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return raw->is_running();
}

// Does nothing if the server is not running, so an explicit call followed by the destructor is
// fine. The thread is joined before the server is destroyed because it is still inside
// listen_after_bind until then. Routes and counts are kept.
void HttpTestServer::stop()
{
    if (!state_->thread.joinable()) {
        return;
    }
    state_->server->stop();
    state_->thread.join();
    state_->server.reset();
}

std::string HttpTestServer::url(const std::string& path) const
{
    const std::string prefix = "http://127.0.0.1:" + std::to_string(port_);
    return path.empty() || path[0] != '/' ? prefix + "/" + path : prefix + path;
}

void HttpTestServer::serveText(const std::string& path, std::string body, int status, std::string contentType)
{
    Route route;
    route.status = status;
    route.body = std::move(body);
    route.contentType = std::move(contentType);
    state_->set(path, std::move(route));
}

void HttpTestServer::serveBytes(const std::string& path, std::vector<std::uint8_t> bytes, std::string contentType)
{
    Route route;
    // A std::string holds zero bytes too, so binary content shares the body field with text.
    route.body.assign(bytes.begin(), bytes.end());
    route.contentType = std::move(contentType);
    state_->set(path, std::move(route));
}

void HttpTestServer::serveFile(const std::string& path, std::string filesystemPath, std::string contentType)
{
    Route route;
    route.filePath = std::move(filesystemPath);
    route.contentType = std::move(contentType);
    state_->set(path, std::move(route));
}

void HttpTestServer::serveDelayed(const std::string& path, std::string body, int delayMs)
{
    Route route;
    route.body = std::move(body);
    route.delayMs = delayMs;
    state_->set(path, std::move(route));
}

void HttpTestServer::serveStatus(const std::string& path, int status, std::string body)
{
    Route route;
    route.status = status;
    route.body = std::move(body);
    state_->set(path, std::move(route));
}

void HttpTestServer::serveChunked(const std::string& path, std::string body, std::string contentType)
{
    Route route;
    route.body = std::move(body);
    route.contentType = std::move(contentType);
    route.chunked = true;
    state_->set(path, std::move(route));
}

void HttpTestServer::serveRedirect(const std::string& path, std::string location, int status)
{
    Route route;
    route.status = status;
    route.location = std::move(location);
    state_->set(path, std::move(route));
}

int HttpTestServer::requestCount(const std::string& path) const
{
    // Uses the same slash rule as set, so both spellings of a path read one counter; a path not
    // requested yet gives 0.
    const std::string key = path.empty() || path[0] != '/' ? "/" + path : path;
    std::lock_guard lock(state_->mutex);
    auto it = state_->counts.find(key);
    return it == state_->counts.end() ? 0 : it->second;
}

// The server keeps running and answers 404 until new routes are set.
void HttpTestServer::clear()
{
    std::lock_guard lock(state_->mutex);
    state_->routes.clear();
    state_->counts.clear();
}

int HttpTestServer::refusedPort()
{
    // Made once per process and then reused, so repeated calls do not open more sockets; 0 means
    // no port could be reserved.
    static const int port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) {
            return 0;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, which getsockname then reads back into address.
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(fd);
            return 0;
        }
        // Kept open on purpose: bound but not listening, so connecting is refused at once.
        return static_cast<int>(ntohs(address.sin_port));
    }();
    return port;
}

}  // namespace stunt::test
