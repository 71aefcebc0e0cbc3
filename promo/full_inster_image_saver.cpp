/*
 * Walks the full-screen house-ad list one entry at a time, has PictureCache fetch each picture and
 * records which entries can be shown. load_fullinsterimage checks the index and starts one entry;
 * cachePicture waits for the fetch, moves the index on and calls back, so the two alternate until
 * the list ends or a download fails. Showing code then picks a picture through entryToShow.
 */
#include "promo/full_inster_image_saver.h"

#include <exception>

#include "ads/house_ads.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "promo/picture_cache.h"
#include "sdk/marqel_ads.h"

using engine::Log;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::NString;

FuLLInster_ImageSaver::FuLLInster_ImageSaver() {
    setTicks(0);
    HouseAds::pictureReady = &firstAvailable;
}

void FuLLInster_ImageSaver::onCreate() {
    instance = this;
    engine::SceneObject::dontDestroyOnLoad(&object());
}

void FuLLInster_ImageSaver::onStart() {
    is_firstAvailable = false;
    is_iterationdone = false;
    availableEntries.clear();
    load_fullinsterimage();
}

bool FuLLInster_ImageSaver::firstAvailable() {
    const FuLLInster_ImageSaver* saver = instance.get();
    if (!saver) return false;
    if (saver->is_firstAvailable) return true;
    if (!engine::Application::isAndroid() || !MarqelAds::isBackFilledEnabled || MarqelAds::arlistfullinster.empty())
        return false;
    // Until the walk has recorded a picture, only the front entry's file counts, the one the walk
    // begins with by default.
    const NString file = PictureCache::fileFor(MarqelAds::GetProductName(MarqelAds::arlistfullinster.front()),
                                               saver->fullinster_key);
    return file && engine::Files::exists(*file);
}

NString FuLLInster_ImageSaver::pictureFileFor(const NString& packageId, const std::string& key) {
    return PictureCache::fileFor(packageId, key);
}

void FuLLInster_ImageSaver::load_fullinsterimage() {
    try {
        if (!engine::Application::isAndroid() || !MarqelAds::isBackFilledEnabled || MarqelAds::arlistfullinster.empty())
            return;
        // With three entries, index 3 lands here and marks the walk finished. An empty list has
        // already returned above and leaves is_iterationdone false.
        if (iterateicon < 0 || static_cast<std::size_t>(iterateicon) >= MarqelAds::arlistfullinster.size()) {
            is_iterationdone = true;
            return;
        }
        url = MarqelAds::arlistfullinster[static_cast<std::size_t>(iterateicon)];
        tempaddpackage = MarqelAds::GetProductName(url).value_or("");
        startRoutine(cachePicture(url, tempaddpackage));
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

// Both strings are taken by value because the routine outlives the call that starts it.
engine::Routine FuLLInster_ImageSaver::cachePicture(std::string address, std::string packageId) {
    auto picture = std::make_shared<PictureCache::Result>();
    engine::Routine fetching = PictureCache::fetch(address, packageId, fullinster_key, false, picture);
    co_await std::move(fetching);
    if (picture->downloadFailed) {
        Log::info("Internet not connected-- couldnot find icon");
        // Leaving without setting is_iterationdone keeps entryToShow on the first available entry
        // for the rest of the run.
        co_return;
    }
    // Bytes that are not a picture cost this entry only: the walk goes on with the next, and the
    // entry is asked for again next run. A picture the folder refused is held in memory instead.
    if (picture->ok) {
        availableEntries.push_back(iterateicon);
        is_firstAvailable = true;
    } else {
        Log::warning("Full-screen house ad of " + packageId + " not cached: " + picture->problem);
    }
    // This must come after the push above, which records the entry just fetched, and before the
    // call below, which would otherwise fetch the same entry again.
    iterateicon += 1;
    load_fullinsterimage();
}

int FuLLInster_ImageSaver::entryToShow() const {
    if (availableEntries.empty()) return -1;
    // Until the walk is over the later entries may still be on their way.
    if (!is_iterationdone) return availableEntries.front();
    // The draw picks a position in availableEntries, not a list index: with entries 0, 2 and 3
    // available, a draw of 1 gives entry 2.
    return availableEntries[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(availableEntries.size())))];
}
