#pragma once
// A loopback HTTP server on its own thread, for tests that need real network I/O. Routes may be
// changed while it runs; unknown paths answer 404.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace stunt::test {

class HttpTestServer {
public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // Binds 127.0.0.1 on a free port and starts serving; false when binding failed.
    bool start();
    void stop();
    int port() const { return port_; }
    // "http://127.0.0.1:PORT/path"; a missing leading '/' is added.
    std::string url(const std::string& path) const;

    void serveText(const std::string& path, std::string body, int status = 200, std::string contentType = "text/plain");
    void serveBytes(const std::string& path, std::vector<std::uint8_t> bytes, std::string contentType = "application/octet-stream");
    // Read from disk at each request, so a test may change the file in between; 404 when missing.
    void serveFile(const std::string& path, std::string filesystemPath, std::string contentType = "application/octet-stream");
    void serveDelayed(const std::string& path, std::string body, int delayMs);
    void serveStatus(const std::string& path, int status, std::string body = "");
    // Sent in chunks without a Content-Length, so the client only learns the size as it arrives.
    void serveChunked(const std::string& path, std::string body, std::string contentType = "application/octet-stream");
    void serveRedirect(const std::string& path, std::string location, int status = 302);

    // Requests received for `path` so far (including ones answered 404). Thread-safe.
    int requestCount(const std::string& path) const;
    // Forgets every route and count.
    void clear();

    // A loopback port that refuses connections for the rest of the process: a socket bound to it
    // is held open without listening, so no other server can take it.
    static int refusedPort();

private:
    struct State;
    std::unique_ptr<State> state_;
    int port_ = 0;
};

}  // namespace stunt::test
