#include "sdk/icon_cache.h"

#include <exception>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/image/texture.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/net/web_request.h"
#include "sdk/marqel_ads.h"

namespace ZebAdSdk {

engine::RoutineHandle IconCache::loadAddsicon(engine::Component& owner, int iterateicon) {
    return owner.startRoutine(cacheIcons(iterateicon));
}

NString IconCache::iconUrlAt(int iterateicon) {
    if (iterateicon < 0) return std::nullopt;
    const auto index = static_cast<std::size_t>(iterateicon);
    if (engine::Application::isAndroid()) {
        if (MarqelAds::isBackFilledEnabled && index < MarqelAds::arlist.size()) return MarqelAds::arlist[index];
        return std::nullopt;
    }
    if (index >= MarqelAds::arrpackages.size()) return std::nullopt;
    const NString& slot = MarqelAds::arrpackages[index];
    if (!slot || slot->empty()) return std::nullopt;  // an empty slot ends the list
    return slot;
}

NString IconCache::cacheFileFor(const NString& packageId) {
    if (!MarqelAds::isSafePackageFileName(packageId)) return std::nullopt;
    return engine::Files::persistentDataPath() + "/" + *packageId + ".png";
}

engine::Routine IconCache::cacheIcons(int iterateicon) {
    for (;; ++iterateicon) {
        NString url;
        NString cacheFile;
        try {
            url = iconUrlAt(iterateicon);
            if (!url) co_return;
            const NString tempaddpackage = MarqelAds::GetProductName(url);
            cacheFile = cacheFileFor(tempaddpackage);
            if (!cacheFile) {
                // Package ids come from remote documents: one that is not a plain file name never
                // becomes a path.
                engine::Log::warning("Promoted-app icon skipped: package id \"" + tempaddpackage.value_or("") +
                                     "\" of " + *url + " is not a safe file name");
                continue;
            }
        } catch (const std::exception&) {
            engine::Log::error("Ads Not Initialized");
            co_return;
        }

        if (engine::Files::exists(*cacheFile)) {
            co_await engine::NextFrame{};
            continue;
        }
        auto request = engine::WebRequest::get(*url);
        co_await request;
        if (request->failed()) {
            engine::Log::info("Internet not connected-- couldnot find icon");
            co_return;
        }
        // A cached file is never fetched again, so only a picture is kept (not an error page).
        if (!engine::Texture::isPicture(request->bytes(), *cacheFile)) continue;  // logged why
        // A failed write is logged by Files; the next icons are still worth trying.
        engine::Files::writeAllBytes(*cacheFile, request->bytes());
    }
}

}  // namespace ZebAdSdk
