// The per-install identifier and the rewarded-video hand-off.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/io/prefs.h"
#include "sdk/marqel_ads.h"
#include "sdk/pref_keys.h"
#include "sdk/utils_zeb_sdk.h"

namespace ZebAdSdk {

namespace {
// Milliseconds from 0001-01-01 to 1970-01-01.
constexpr long long kEpochOffsetMs = 62135596800000LL;

// Joins a millisecond count and a date text with no separator: at the Unix epoch with a zero
// offset the result is "6213559680000000:00 01 January,1970".
std::string makeIdentifier() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    std::tm utc{};
    localtime_r(&t, &local);
    gmtime_r(&t, &utc);
    // tm_gmtoff is in seconds, so UTC+1 adds 3600000 ms. The count is therefore local time, while
    // the stamp below is UTC.
    long long localMs = duration_cast<milliseconds>(now.time_since_epoch()).count() + local.tm_gmtoff * 1000LL;
    static const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d %02d %s,%04d", utc.tm_hour, utc.tm_min, utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900);
    return std::to_string(localMs + kEpochOffsetMs) + stamp;
}
}  // namespace

std::string MarqelAds::getUniqueID() {
    if (engine::Prefs::getString(PrefKeys::getUniqueIDs, "").empty()) engine::Prefs::setString(PrefKeys::getUniqueIDs, makeIdentifier());
    return engine::Prefs::getString(PrefKeys::getUniqueIDs, "");
}

void MarqelAds::VideoAdRewardedEvent(int /*amount*/) {
    if (!callbackObj) {
        UtilsZebSdk::Log("CallbackObj is Null..User will not be rewarded.");
        return;
    }
    // Runs before the success line is logged, so a receiver that throws leaves no such line.
    callbackObj->incentivizeUsers();
    UtilsZebSdk::Log("The Video was successfully shown. User shall be rewarded.");
}

}  // namespace ZebAdSdk
