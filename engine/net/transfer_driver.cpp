/*
 * Runs the process's web requests on the calling thread. Requests holding an easy handle go to a
 * libcurl multi handle and transfers_; the rest wait in deferred_ for the next poll. Polling
 * drives the sockets and turns libcurl's completion messages into finishHttp() calls, while
 * deferred requests get finishDeferred(). Both lists hold raw pointers, so a request must be
 * removed before it is destroyed.
 */
#include "engine/net/transfer_driver.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

constexpr int kWaitSliceMilliseconds = 10;
constexpr long kMaxConnectionsPerHost = 8;

template <typename T>
void erase(std::vector<T*>& list, const T* request)
{
    list.erase(std::remove(list.begin(), list.end(), request), list.end());
}

}  // namespace

WebRequest::Impl::TransferDriver& WebRequest::Impl::TransferDriver::instance()
{
    // Never destroyed: requests held in static storage may outlive any exit-time destructor order.
    static auto* driver = new TransferDriver();
    return *driver;
}

WebRequest::Impl::TransferDriver::TransferDriver()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

// Created on first use, and again when a request follows shutdown(). Null when libcurl cannot
// create it, which add() turns into a failed request.
CURLM* WebRequest::Impl::TransferDriver::multi()
{
    if (multi_ == nullptr) {
        multi_ = curl_multi_init();
        if (multi_ != nullptr) {
            // Like a browser, queue beyond a few connections per host instead of flooding one server.
            curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
        }
    }
    return multi_;
}

void WebRequest::Impl::TransferDriver::add(Impl& request)
{
    if (request.easy != nullptr) {
        CURLM* handle = multi();
        const CURLMcode code = handle != nullptr ? curl_multi_add_handle(handle, request.easy) : CURLM_OUT_OF_MEMORY;
        if (code == CURLM_OK) {
            transfers_.push_back(&request);
            // Starts resolving and connecting now; completion is still only reported by poll().
            int stillRunning = 0;
            curl_multi_perform(handle, &stillRunning);
            return;
        }
        // Stripped of its handle and marked Invalid, the request joins deferred_ below, so its
        // caller sees the error after the next poll rather than during get().
        curl_easy_cleanup(request.easy);
        request.easy = nullptr;
        request.source = Source::Invalid;
        request.startError = std::string("cannot start transfer: ") + curl_multi_strerror(code);
    }
    deferred_.push_back(&request);
}

void WebRequest::Impl::TransferDriver::remove(Impl& request)
{
    if (request.easy != nullptr && multi_ != nullptr &&
        std::find(transfers_.begin(), transfers_.end(), &request) != transfers_.end()) {
        curl_multi_remove_handle(multi_, request.easy);
    }
    erase(transfers_, &request);
    erase(deferred_, &request);
}

void WebRequest::Impl::TransferDriver::poll()
{
    // Only requests queued before this poll complete now; none is added while completing.
    std::vector<Impl*> due;
    due.swap(deferred_);
    for (Impl* request : due) {
        request->finishDeferred();
    }
    if (multi_ != nullptr && !transfers_.empty()) {
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        completeFinishedTransfers();
    }
}

void WebRequest::Impl::TransferDriver::completeFinishedTransfers()
{
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The message dies with the handle's removal, so copy what is needed first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        char* owner = nullptr;
        // createEasyHandle() stored the Impl here; libcurl hands private data back as char*, hence
        // the casts.
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
        auto* request = static_cast<Impl*>(static_cast<void*>(owner));
        // Detaching comes before finishHttp(), which frees the easy handle; libcurl requires that
        // order.
        curl_multi_remove_handle(multi_, easy);
        erase(transfers_, request);
        request->finishHttp(result);
    }
}

// Polls once even with a timeout of 0. Waits are cut into slices of at most 10 ms so the deadline
// is rechecked often, and socket activity ends a slice early.
void WebRequest::Impl::TransferDriver::waitAll(double timeoutSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    poll();
    while (runningCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        if (multi_ != nullptr && !transfers_.empty()) {
            curl_multi_poll(multi_, nullptr, 0, kWaitSliceMilliseconds, nullptr);
        }
        poll();
    }
}

// Charges the real time of each round to the transfers still present, so holding ends once each
// has finished or used up its cap. With a cap of 0.5, a transfer already held 0.5 s and another
// held 0.2 s block for about 0.3 s more, or less if the second finishes. Deferred requests do not
// hold.
void WebRequest::Impl::TransferDriver::holdWhileInFlight(double capSeconds)
{
    if (multi_ == nullptr) {
        return;
    }
    auto holding = [&] {
        return std::any_of(transfers_.begin(), transfers_.end(),
                           [&](const Impl* t) { return t->heldClockSeconds < capSeconds; });
    };
    auto last = std::chrono::steady_clock::now();
    while (holding()) {
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        // Finished transfers complete now rather than at the next poll: either way the frame that
        // follows is the first to see them.
        completeFinishedTransfers();
        if (!holding()) {
            break;
        }
        curl_multi_poll(multi_, nullptr, 0, kWaitSliceMilliseconds, nullptr);
        const auto now = std::chrono::steady_clock::now();
        const double spent = std::chrono::duration<double>(now - last).count();
        last = now;
        for (Impl* t : transfers_) {
            t->heldClockSeconds += spent;
        }
    }
}

int WebRequest::Impl::TransferDriver::runningCount() const
{
    return static_cast<int>(transfers_.size() + deferred_.size());
}

void WebRequest::Impl::TransferDriver::shutdown()
{
    // Works on a copy because abort() erases each request from the live lists, which would
    // invalidate the iteration. The multi handle goes last, once the tracked easy handles are
    // detached from it.
    std::vector<Impl*> running = transfers_;
    running.insert(running.end(), deferred_.begin(), deferred_.end());
    for (Impl* request : running) {
        request->abort();
    }
    if (multi_ != nullptr) {
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }
}

}  // namespace engine
