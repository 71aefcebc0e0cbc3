#include "promo/promo_download.h"

#include <charconv>

#include "engine/core/time.h"
#include "engine/io/player_settings.h"

namespace {

double stallSeconds() {
    const std::string text = engine::PlayerSettings::get(PromoDownload::kStallSetting);
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    return error == std::errc{} && end == text.data() + text.size() && seconds > 0 ? seconds
                                                                                    : PromoDownload::kDefaultStallSeconds;
}

}  // namespace

PromoDownload::PromoDownload(const std::string& address)
    : request_(engine::WebRequest::get(address)), stallSeconds_(stallSeconds()), lastProgress_(engine::Time::unscaledTime()) {}

bool PromoDownload::settled() {
    if (request_->isDone()) return true;
    const double now = engine::Time::unscaledTime();
    if (request_->bytes().size() != received_) {
        received_ = request_->bytes().size();
        lastProgress_ = now;
    }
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
