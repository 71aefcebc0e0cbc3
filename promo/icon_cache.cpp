/*
 * Walks the promoted apps' icon addresses in one routine and has PictureCache store each icon on
 * disk. For each index, cacheIcons gets the address from iconUrlAt, derives the package id, checks
 * that it can name a file and waits for the fetch. The walk ends at the first missing address,
 * failed download or exception during the look-up.
 */
#include "promo/icon_cache.h"

#include <exception>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/io/log.h"
#include "promo/picture_cache.h"
#include "sdk/marqel_ads.h"

namespace ZebAdSdk {

engine::RoutineHandle IconCache::loadAddsicon(engine::Component& owner, int iterateicon) {
    return owner.startRoutine(cacheIcons(iterateicon));
}

NString IconCache::iconUrlAt(int iterateicon) {
    if (iterateicon < 0) return std::nullopt;
    const auto index = static_cast<std::size_t>(iterateicon);
    if (engine::Application::isAndroid()) {
        // The list is read afresh at every step of the walk, so a change to it while an icon
        // downloads counts from the next index on.
        if (MarqelAds::isBackFilledEnabled && index < MarqelAds::arlist.size()) return MarqelAds::arlist[index];
        return std::nullopt;
    }
    if (index >= MarqelAds::arrpackages.size()) return std::nullopt;
    const NString& slot = MarqelAds::arrpackages[index];
    if (!slot || slot->empty()) return std::nullopt;  // an empty slot ends the list
    return slot;
}

NString IconCache::cacheFileFor(const NString& packageId) { return PictureCache::fileFor(packageId); }

engine::Routine IconCache::cacheIcons(int iterateicon) {
    for (;; ++iterateicon) {
        NString url;
        NString tempaddpackage;
        // The try covers only the look-up of address and id; the fetch further down runs outside
        // it.
        try {
            url = iconUrlAt(iterateicon);
            if (!url) co_return;
            tempaddpackage = MarqelAds::GetProductName(url);
            if (!cacheFileFor(tempaddpackage)) {
                // Package ids come from remote documents: one that is not a plain file name never
                // becomes a path.
                engine::Log::warning("Promoted-app icon skipped: package id \"" + tempaddpackage.value_or("") +
                                     "\" of " + *url + " is not a safe file name");
                // The loop header still advances the index, so a refused id costs only its own
                // entry. No frame passes here.
                continue;
            }
        } catch (const std::exception&) {
            engine::Log::error("Ads Not Initialized");
            co_return;
        }

        auto picture = std::make_shared<PictureCache::Result>();
        // Only the outcome is used here, not the texture; the callers that draw the picture pass
        // true instead of false.
        engine::Routine fetching = PictureCache::fetch(*url, *tempaddpackage, "", false, picture);
        co_await std::move(fetching);
        if (picture->fromCache) {
            // Waiting a frame after each cached icon keeps a list that is already on disk from
            // being run through in a single frame.
            co_await engine::NextFrame{};
            continue;
        }
        // Tested before the general failure below, because it ends the walk while other failures
        // only log and go on.
        if (picture->downloadFailed) {
            engine::Log::info("Internet not connected-- couldnot find icon");
            co_return;
        }
        // Not a picture, a refused address or a failed write: logged; the next icons are still worth trying.
        if (!picture->ok) engine::Log::warning("Promoted-app icon not cached: " + picture->problem);
    }
}

}  // namespace ZebAdSdk
