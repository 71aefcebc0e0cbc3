/*
 * Watches one web request by its byte count: a poll of the awaited condition that sees the count
 * change restarts the wait, and a stall aborts the request and sets a flag that outranks the
 * request's own error.
 */
#include "promo/promo_download.h"

#include "engine/core/time.h"
#include "promo/promo_settings.h"

PromoDownload::PromoDownload(const std::string& address)
    : request_(engine::WebRequest::get(address)), stallSeconds_(promoSetting(kStallSetting, kDefaultStallSeconds)), lastProgress_(engine::Time::unscaledTime()) {}

bool PromoDownload::settled() {
    if (request_->isDone()) return true;
    const double now = engine::Time::unscaledTime();
    if (request_->bytes().size() != received_) {
        received_ = request_->bytes().size();
        lastProgress_ = now;
    }
    // At the default 15 s, bytes last seen at 100.0 keep a poll at 114.9 waiting.
    if (now - lastProgress_ < stallSeconds_) return false;
    stalled_ = true;
    request_->abort();
    return true;
}

engine::ConditionAwait PromoDownload::finished() {
    return engine::WaitUntil([this] { return settled(); });
}

std::string PromoDownload::error() const {
    if (stalled_) return "no answer from the server for " + std::to_string(static_cast<int>(stallSeconds_)) + " s";
    return request_->error();
}
