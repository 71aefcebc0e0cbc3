#include "promo/my_gif_manager.h"

#include <charconv>
#include <utility>

#include "engine/io/files.h"
#include "engine/io/log.h"
#include "promo/gif_cache_worker.h"
#include "promo/promo_cache_folder.h"
#include "sdk/marqel_ads.h"

using engine::Files;
using ZebAdSdk::NString;

MyGifManager::MyGifManager(std::string name, int id, std::vector<platform::GifFrame> frames, int loopCount, int width,
                           int height)
    : Name(std::move(name)), ID(id), MyGif(std::move(frames)), LoopCount(loopCount), Width(width), Height(height) {
    writeCache();
}

NString MyGifManager::cacheBase(const NString& packageId) {
    if (!ZebAdSdk::MarqelAds::isSafePackageFileName(packageId)) return std::nullopt;
    PromoCacheFolder::prepare();
    return Files::persistentDataPath() + "/" + *packageId + kKey;
}

std::string MyGifManager::frameFile(const std::string& base, int index) {
    return base + std::to_string(index) + kTextureExtention;
}

std::string MyGifManager::infoFile(const std::string& base) { return base + ".txt"; }

std::string MyGifManager::formatDelay(float seconds) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, seconds);
    return error == std::errc{} ? std::string(text, end) : std::string("0");
}

void MyGifManager::writeCache() {
    const NString base = cacheBase(Name);
    if (!base) {
        engine::Log::warning("GIF of \"" + Name + "\" not cached: the package id is not a safe file name");
        return;
    }
    // The info file is written last and marks the entry whole: a whole entry is never rewritten,
    // while frames without their info file (a run stopped while writing them) are written again.
    const std::string infoPath = infoFile(*base);
    if (Files::exists(infoPath)) return;
    std::string info = Name + "\n" + std::to_string(ID) + "\n" + std::to_string(LoopCount) + "\n" +
                       std::to_string(Width) + "\n" + std::to_string(Height);
    std::vector<std::shared_ptr<const engine::Texture>> textures;
    for (const platform::GifFrame& frame : MyGif) {
        textures.push_back(frame.texture);
        info += "\n" + formatDelay(frame.delay);
    }
    // Encoding a long GIF takes far longer than a frame: it is done off the main thread. The
    // frame textures are shared, never changed after decoding, so the worker reads them as they are.
    GifCacheWorker::post([name = Name, base = *base, infoPath, info = std::move(info), textures = std::move(textures)] {
        writeFiles(name, base, infoPath, info, textures);
    });
}

void MyGifManager::writeFiles(const std::string& name, const std::string& base, const std::string& infoPath,
                              const std::string& info, const std::vector<std::shared_ptr<const engine::Texture>>& textures) {
    if (Files::exists(infoPath)) return;  // an equal GIF built twice in a row
    // The files this job wrote: on a failed write they are taken back, so that a half-written
    // entry is never left behind.
    std::vector<std::string> written;
    bool failed = false;
    for (std::size_t k = 0; k < textures.size() && !failed; ++k) {
        const std::string file = frameFile(base, static_cast<int>(k));
        const std::vector<std::uint8_t> png =
            textures[k] ? textures[k]->encodeToPNG(engine::PngEncodeOptions::fast()) : std::vector<std::uint8_t>{};
        if (!png.empty() && PromoCacheFolder::write(file, png)) written.push_back(file);
        else failed = true;  // the encoder or the cache folder has logged why
    }
    if (!failed) failed = !PromoCacheFolder::writeText(infoPath, info);
    if (failed) {
        for (const std::string& file : written) PromoCacheFolder::remove(file);
        engine::Log::warning("GIF of " + name + " not cached: a cache file could not be written; it stays in memory for this run");
    }
}
