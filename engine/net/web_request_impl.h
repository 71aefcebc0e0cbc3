#pragma once
// Private state of one WebRequest: where it reads from and, while it runs, its libcurl handle.
#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <string>

namespace engine {

struct WebRequest::Impl {
    class TransferDriver;

    enum class Source { Http, LocalFile, Invalid };

    explicit Impl(WebRequest& request) : owner(request) {}
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void start();
    void abort();
    // Called by the driver once the multi handle reports the transfer finished (already removed).
    void finishHttp(CURLcode result);
    // Local reads and requests that could not start complete here, on the poll after creation.
    void finishDeferred();
    bool running() const { return !owner.done_; }

    WebRequest& owner;
    Source source = Source::Invalid;
    std::string localPath;
    std::string startError;
    CURL* easy = nullptr;
    char curlError[CURL_ERROR_SIZE] = {};
    std::string statusReason;
    bool overSizeCap = false;
    double heldClockSeconds = 0;  // real time this request has held a lockstep run's clock

private:
    bool createEasyHandle();
    void releaseEasyHandle();
    void complete(std::string error);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
};

}  // namespace engine
