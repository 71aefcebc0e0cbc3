#include "promo/picture_cache.h"

#include <utility>

#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/net/web_address.h"
#include "promo/promo_cache_folder.h"
#include "promo/promo_download.h"
#include "sdk/marqel_ads.h"

using ZebAdSdk::NString;

namespace {

// Addresses come from remote documents and can be of any length; a log line keeps a readable part.
std::string forLog(const std::string& address) {
    constexpr std::size_t kShown = 200;
    const std::string safe = engine::WebAddress::redactedForLog(address);
    return safe.size() <= kShown ? safe : safe.substr(0, kShown) + "...";
}

std::shared_ptr<engine::Texture> decoded(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    auto texture = std::make_shared<engine::Texture>();
    texture->name = name;
    return texture->loadImage(bytes) ? texture : nullptr;
}

}  // namespace

NString PictureCache::fileFor(const NString& packageId, const std::string& key) {
    if (!ZebAdSdk::MarqelAds::isSafePackageFileName(packageId)) return std::nullopt;
    PromoCacheFolder::prepare();
    return engine::Files::persistentDataPath() + "/" + *packageId + key + ".png";
}

bool PictureCache::fetchable(const std::string& address) {
    if (engine::WebAddress::isHttp(address)) return true;
    engine::Log::warning("Picture address refused: only http and https addresses are fetched, not " + forLog(address));
    return false;
}

engine::Routine PictureCache::fetch(std::string address, std::string packageId, std::string key, bool decode,
                                    std::shared_ptr<Result> out) {
    const NString file = fileFor(packageId, key);
    if (!file) {
        out->problem = "package id \"" + packageId + "\" of " + forLog(address) + " is not a safe file name";
        co_return;
    }
    if (engine::Files::exists(*file)) {
        if (!decode) {
            out->ok = out->saved = out->fromCache = true;
            co_return;
        }
        const auto bytes = engine::Files::readAllBytes(*file);
        if (bytes && (out->texture = decoded(*bytes, packageId + key))) {
            out->ok = out->saved = out->fromCache = true;
            co_return;
        }
        // Never fetched again while it is there, so a broken file would stay broken for good.
        engine::Log::warning("Cached picture " + *file + " is unreadable or not a picture: removed, downloading it again");
        PromoCacheFolder::remove(*file);
    }
    if (!fetchable(address)) {
        out->problem = forLog(address) + " is not an http or https address";
        co_return;
    }
    PromoDownload download(address);
    engine::ConditionAwait waiting = download.finished();
    co_await std::move(waiting);
    if (download.failed()) {
        out->downloadFailed = true;
        out->problem = "download of " + forLog(address) + " failed: " + download.error();
        co_return;
    }
    const std::vector<std::uint8_t>& bytes = download.request()->bytes();
    // A cached file is used for good, so only a real picture may become one (not an error page).
    if (decode ? !(out->texture = decoded(bytes, packageId + key)) : !engine::Texture::isPicture(bytes, packageId + key)) {
        out->problem = forLog(address) + " did not send a PNG or JPEG picture";
        co_return;
    }
    out->ok = true;
    // A picture that cannot be kept (budget, floor, write error: logged) still serves this run.
    out->saved = PromoCacheFolder::write(*file, bytes);
}
