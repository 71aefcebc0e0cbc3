#include "promo/full_inster_image_saver.h"

#include <exception>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/image/texture.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/net/web_request.h"
#include "sdk/marqel_ads.h"

using engine::Log;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::NString;

void FuLLInster_ImageSaver::onCreate() {
    instance = this;
    engine::SceneObject::dontDestroyOnLoad(&object());
}

void FuLLInster_ImageSaver::onStart() {
    is_firstAvailable = false;
    is_iterationdone = false;
    load_fullinsterimage();
}

NString FuLLInster_ImageSaver::pictureFileFor(const NString& packageId, const std::string& key) {
    if (!MarqelAds::isSafePackageFileName(packageId)) return std::nullopt;
    return engine::Files::persistentDataPath() + "/" + *packageId + key + ".png";
}

void FuLLInster_ImageSaver::load_fullinsterimage() {
    try {
        if (!engine::Application::isAndroid() || !MarqelAds::isBackFilledEnabled || MarqelAds::arlistfullinster.empty())
            return;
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

engine::Routine FuLLInster_ImageSaver::cachePicture(std::string address, std::string packageId) {
    const NString file = pictureFileFor(packageId, fullinster_key);
    if (!file) {
        // Package ids come from remote documents: one that is not a plain file name never becomes a
        // path. Nothing after it is cached, so every entry before `iterateicon` stays on disk.
        Log::warning("Full-screen house ad skipped: package id \"" + packageId + "\" of " + address +
                     " is not a safe file name");
        co_return;
    }
    if (!engine::Files::exists(*file)) {
        auto request = engine::WebRequest::get(address);
        co_await request;
        if (request->failed()) {
            Log::info("Internet not connected-- couldnot find icon");
            co_return;
        }
        // A cached file is used for good, so only a real picture may become one; anything else
        // ends the walk like a failed download and is asked for again next run.
        if (!engine::Texture::isPicture(request->bytes(), packageId + fullinster_key)) {
            Log::warning("Full-screen house ad of " + packageId + " not cached: " + address +
                         " did not send a PNG or JPEG picture");
            co_return;
        }
        if (!engine::Files::writeAllBytes(*file, request->bytes())) {
            Log::warning("Full-screen house ad of " + packageId + " not cached: the picture could not be saved");
            co_return;
        }
    }
    if (iterateicon == 0) is_firstAvailable = true;
    iterateicon += 1;
    load_fullinsterimage();
}
