#pragma once
// HTTP(S) GET requests through libcurl's multi interface, polled once per frame on the main
// thread. file:// addresses and plain paths are read from disk and complete on a later frame,
// like a network request.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebRequest {
public:
    static constexpr std::size_t kMaxResponseBytes = 32u * 1024u * 1024u;
    static constexpr long kTimeoutSeconds = 60;

    // Starts a GET at once; the result is visible after a later WebClient::poll(). A body longer
    // than maxBytes stops the transfer with an error.
    static std::shared_ptr<WebRequest> get(const std::string& url, std::size_t maxBytes = kMaxResponseBytes);

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Empty when the request succeeded. DNS failures, refused connections, time-outs,
    // an over-size body and HTTP status >= 400 are errors.
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }
    long responseCode() const { return responseCode_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
    // Stops a running request; it then reports done with the error "aborted".
    void abort();

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

private:
    friend class WebClient;
    struct Impl;
    WebRequest() = default;
    std::string url_;
    bool done_ = false;
    std::string error_;
    long responseCode_ = 0;
    std::vector<std::uint8_t> bytes_;
    std::size_t maxBytes_ = kMaxResponseBytes;
    Impl* impl_ = nullptr;
};

// The process-wide transfer driver. The engine calls poll() once per frame.
class WebClient {
public:
    static void poll();
    // Blocks (polling) until no request is running or `timeoutSeconds` passed; for tools and tests
    // that do not run a frame loop.
    static void waitAll(double timeoutSeconds);
    // Network lockstep of a run on a manual clock: blocks, in real time, while a web request is in
    // flight that has held the clock less than `capSeconds` in all. Past its cap a request stops
    // holding, so a hung server still reaches its time-out, in simulated time.
    static void holdWhileInFlight(double capSeconds);
    static int runningCount();
    static void shutdown();
};

}  // namespace engine
