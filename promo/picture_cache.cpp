#include "promo/picture_cache.h"

#include <map>
#include <optional>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/process_state.h"
#include "engine/image/jpeg_codec.h"
#include "engine/image/png_codec.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/net/web_address.h"
#include "promo/gif_cache_worker.h"
#include "promo/promo_cache_folder.h"
#include "promo/promo_download.h"
#include "sdk/marqel_ads.h"

using ZebAdSdk::NString;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Pictures the folder refused, by file name: main thread only.
struct HeldPictures {
    std::map<std::string, std::shared_ptr<const Bytes>> byFile;
    std::size_t bytes = 0;
};
HeldPictures heldPictures;
const engine::OnProcessReset kHeldReset{[] { heldPictures = HeldPictures{}; }};

void forget(const std::string& file) {
    const auto it = heldPictures.byFile.find(file);
    if (it == heldPictures.byFile.end()) return;
    heldPictures.bytes -= it->second->size();
    heldPictures.byFile.erase(it);
}

// Addresses come from remote documents and can be of any length; a log line keeps a readable part.
std::string forLog(const std::string& address) {
    constexpr std::size_t kShown = 200;
    const std::string safe = engine::WebAddress::redactedForLog(address);
    return safe.size() <= kShown ? safe : safe.substr(0, kShown) + "...";
}

// What the worker hands back: the pixels at their kept size, and what the cache keeps of the
// picture (the bytes as they came, or the picture encoded again when it was scaled down).
struct Prepared {
    bool decoded = false;
    std::string error;
    engine::DecodedImage image;
    std::optional<Bytes> smaller;
    bool saved = false;
    std::shared_ptr<const Bytes> toHold;  // when the folder refused it
};

// Decodes `bytes` at `fit`; a picture scaled down is encoded again at that size (JPEG stays JPEG;
// PNG is written fast, as it is encoded while the game runs).
void prepare(const Bytes& bytes, const engine::DecodeFit& fit, Prepared& out) {
    out.decoded = engine::Texture::decodePicture(bytes.data(), bytes.size(), out.image, out.error, fit);
    if (!out.decoded || !out.image.scaledDown) return;
    Bytes encoded;
    std::string ignored;  // on failure the bytes as they came are kept
    const engine::DecodedImage& im = out.image;
    const bool ok = engine::JpegCodec::isJpeg(bytes.data(), bytes.size())
                        ? engine::JpegCodec::encode(im.rgba.data(), im.width, im.height, 90, encoded, ignored)
                        : engine::PngCodec::encode(im.rgba.data(), im.width, im.height, encoded, ignored,
                                                   engine::PngEncodeOptions::fast());
    if (ok) out.smaller = std::move(encoded);
}

const Bytes& kept(const Bytes& bytes, const Prepared& prepared) { return prepared.smaller ? *prepared.smaller : bytes; }

std::shared_ptr<engine::Texture> textureOf(Prepared& prepared, const std::string& name) {
    engine::DecodedImage& im = prepared.image;
    auto texture = std::make_shared<engine::Texture>(im.width, im.height, std::move(im.rgba));
    texture->name = name;
    return texture;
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

engine::DecodeFit PictureCache::fitFor(const std::string& key) {
    if (key.empty()) return {kIconSide, kIconSide};
    return {engine::Application::screenWidth(), engine::Application::screenHeight()};
}

bool PictureCache::held(const std::string& file) { return heldPictures.byFile.contains(file); }

engine::Routine PictureCache::fetch(std::string address, std::string packageId, std::string key, bool decode,
                                    std::shared_ptr<Result> out) {
    const NString file = fileFor(packageId, key);
    if (!file) {
        out->problem = "package id \"" + packageId + "\" of " + forLog(address) + " is not a safe file name";
        co_return;
    }
    const engine::DecodeFit fit = fitFor(key);
    const std::string name = packageId + key;

    if (const auto it = heldPictures.byFile.find(*file); it != heldPictures.byFile.end()) {
        // Held in memory because the folder refused it: tried on disk again, as room may be back.
        auto job = GifCacheWorker::start<Prepared>([bytes = it->second, path = *file, fit, decode] {
            Prepared prepared;
            if (decode) prepare(*bytes, fit, prepared);
            prepared.saved = PromoCacheFolder::write(path, *bytes);
            return prepared;
        });
        engine::ConditionAwait working = GifCacheWorker::finished(job);
        co_await std::move(working);
        out->ok = out->fromCache = true;
        out->saved = job->result.saved;
        if (out->saved) forget(*file);
        out->held = !out->saved;
        if (!decode) co_return;
        if (job->result.decoded) {
            out->texture = textureOf(job->result, name);
        } else {
            out->ok = false;
            out->problem = "the picture held in memory did not decode: " + job->result.error;
        }
        co_return;
    }

    if (engine::Files::exists(*file)) {
        if (!decode) {
            out->ok = out->saved = out->fromCache = true;
            co_return;
        }
        // A file kept larger than it is shown (an earlier version kept pictures as they came) is
        // written again at its kept size, so that it is decoded whole only once.
        auto job = GifCacheWorker::start<Prepared>([path = *file, fit] {
            Prepared prepared;
            const auto bytes = engine::Files::readAllBytes(path);
            if (!bytes) return prepared;
            prepare(*bytes, fit, prepared);
            if (prepared.smaller) PromoCacheFolder::write(path, *prepared.smaller);
            return prepared;
        });
        engine::ConditionAwait reading = GifCacheWorker::finished(job);
        co_await std::move(reading);
        if (job->result.decoded) {
            out->ok = out->saved = out->fromCache = true;
            out->texture = textureOf(job->result, name);
            co_return;
        }
        // Never fetched again while it is there, so a broken file would stay broken for good.
        engine::Log::warning("Cached picture " + *file + " is unreadable or not a picture: removed, downloading it again (" +
                             job->result.error + ")");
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
    // The worker reads the finished request's body in place; a cached file is used for good, so
    // only a real picture may become one (not an error page).
    std::shared_ptr<const engine::WebRequest> body = download.request();
    auto job = GifCacheWorker::start<Prepared>([body = std::move(body), path = *file, fit, decode]() mutable {
        Prepared prepared;
        const Bytes& bytes = body->bytes();
        prepare(bytes, fit, prepared);
        if (!prepared.decoded) return prepared;
        if (!decode) prepared.image = {};
        prepared.saved = PromoCacheFolder::write(path, kept(bytes, prepared));  // a refusal is logged
        if (!prepared.saved) prepared.toHold = std::make_shared<const Bytes>(kept(bytes, prepared));
        body.reset();
        return prepared;
    });
    engine::ConditionAwait preparing = GifCacheWorker::finished(job);
    co_await std::move(preparing);
    Prepared& prepared = job->result;
    if (!prepared.decoded) {
        out->problem = forLog(address) + " did not send a PNG or JPEG picture (" + prepared.error + ")";
        co_return;
    }
    out->ok = true;
    out->saved = prepared.saved;
    if (decode) out->texture = textureOf(prepared, name);
    if (prepared.toHold) {
        // Not kept on disk (budget, floor, write error): it still serves the rest of the run.
        if (heldPictures.bytes + prepared.toHold->size() <= kMaxHeldBytes) {
            heldPictures.bytes += prepared.toHold->size();
            heldPictures.byFile[*file] = std::move(prepared.toHold);
            out->held = true;
            engine::Log::info("Picture " + name + " is held in memory for this run");
        } else {
            engine::Log::warning("Picture " + name + " is neither saved nor held: the pictures held in memory are at their limit");
        }
    }
}
