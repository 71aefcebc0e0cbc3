#pragma once
// The process-wide set of running web requests: one libcurl multi handle plus the local reads
// waiting for the next poll. Main thread only.
#include "engine/net/web_request_impl.h"

#include <vector>

namespace engine {

class WebRequest::Impl::TransferDriver {
public:
    static TransferDriver& instance();

    void add(Impl& request);
    // Stops tracking a request (abort or destruction); removes its handle from the multi handle.
    void remove(Impl& request);
    void poll();
    void waitAll(double timeoutSeconds);
    void holdWhileInFlight(double capSeconds);
    int runningCount() const;
    void shutdown();

private:
    TransferDriver();
    CURLM* multi();
    void completeFinishedTransfers();

    CURLM* multi_ = nullptr;
    std::vector<Impl*> transfers_;
    std::vector<Impl*> deferred_;
};

}  // namespace engine
