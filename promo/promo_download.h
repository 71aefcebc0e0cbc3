#pragma once
// One download of a promotion picture or GIF. A server that takes the connection and then sends
// nothing would otherwise hold the download (and every one queued behind it) until the web
// client's own time-out; here a download that receives no byte for a while is stopped and ends
// like any failed one. The wait is in unscaled time, so it runs on while the game is paused.
//
//   PromoDownload download(address);
//   engine::ConditionAwait waiting = download.finished();
//   co_await std::move(waiting);
//   if (download.failed()) ... download.error() ...
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/net/web_request.h"

class PromoDownload {
public:
    // Player setting: seconds without a received byte after which a download counts as failed.
    static constexpr const char* kStallSetting = "promo_download_stall_seconds";
    static constexpr double kDefaultStallSeconds = 15;

    explicit PromoDownload(const std::string& address);
    // finished() refers to this object: it stays where the routine made it.
    PromoDownload(const PromoDownload&) = delete;
    PromoDownload& operator=(const PromoDownload&) = delete;

    // Done, or stalled (then aborted, and failed with a "no answer" error).
    engine::ConditionAwait finished();
    bool failed() const { return stalled_ || request_->failed(); }
    std::string error() const;
    const std::shared_ptr<engine::WebRequest>& request() const { return request_; }

private:
    bool settled();

    std::shared_ptr<engine::WebRequest> request_;
    double stallSeconds_;
    double lastProgress_;
    std::size_t received_ = 0;
    bool stalled_ = false;
};
