#include "promo/my_gif_handler.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "ads/ad_guards.h"
#include "ads/house_ads.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/net/web_address.h"
#include "engine/net/web_request.h"
#include "promo/gif_cache_worker.h"
#include "promo/gif_image_view.h"
#include "promo/promo_download.h"
#include "sdk/marqel_ads.h"

using engine::Log;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::NString;

namespace {

// Clears one of the handler's busy flags when the load or download holding it ends, however it
// ends (finished, failed, or its routine stopped).
class BusyFlag {
public:
    BusyFlag(MyGifHandler& handler, bool MyGifHandler::*flag) : handler_(&handler), flag_(flag) {}
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;
    ~BusyFlag() {
        if (MyGifHandler* h = handler_.get()) h->*flag_ = false;
    }

private:
    engine::Ref<MyGifHandler> handler_;
    bool MyGifHandler::*flag_;
};

// Compares whole path parts with "..", so "a/..b/c.gif" passes. For "gifs/../x.gif" the first
// slash is at 4 and the part "gifs" passes; the next part starts at 5, ends at 7 and equals "..",
// giving true. Empty paths, a leading slash and any backslash are refused before the split.
bool leavesFolder(const std::string& relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string::npos) return true;
    for (std::size_t start = 0;;) {
        const std::size_t slash = relative.find('/', start);
        if (relative.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0) return true;
        if (slash == std::string::npos) return false;
        start = slash + 1;
    }
}

}  // namespace

MyGifHandler::MyGifHandler() {
    setTicks(0);
    HouseAds::gifReady = [] { return instance && !instance->Gifs.allGifs.empty(); };
}

void MyGifHandler::onCreate() {
    instance = this;
    engine::SceneObject::dontDestroyOnLoad(&object());
    guarded([this] { LoadNSaveAll(MarqelAds::arlistgif); });
}

void MyGifHandler::LoadNSaveAll(const std::vector<std::string>& listOfAll) {
    loader_ = startRoutine(loadAndSave(&listOfAll));
}

bool MyGifHandler::ExistInArray(const std::string& PackageName) const { return Gifs.find(PackageName) != nullptr; }

// Frame 0 alone decides, so an entry whose writing was cut short also counts here; the loader uses
// the stricter `cachedWhole`.
bool MyGifHandler::ExistInPersistantData(const std::string& PackageName) const {
    const NString base = MyGifManager::cacheBase(PackageName);
    return base && engine::Files::exists(MyGifManager::frameFile(*base, 0));
}

// Frames without their info file were left by a run that stopped while writing them: such a GIF
// is downloaded again, and the download writes the entry whole.
bool MyGifHandler::cachedWhole(const std::string& package) const {
    const NString base = MyGifManager::cacheBase(package);
    return ExistInPersistantData(package) && base && engine::Files::exists(MyGifManager::infoFile(*base));
}

bool MyGifHandler::Exist(const std::string& packageName) const {
    return ExistInArray(packageName) || ExistInPersistantData(packageName);
}

std::shared_ptr<MyGifManager> MyGifHandler::GetFromArray(const std::string& PackageName) const {
    return Gifs.find(PackageName);
}

void MyGifHandler::SaveInListFromPersistantData(const std::string& PackageName) {
    // A routine that could not start (inactive object) must not leave the loader waiting for good.
    if (!startRoutine(loadFromCache(PackageName)).valid()) IsLoadingAnyFromPersistance = false;
}

void MyGifHandler::GetFromOuterSpace(const std::string& uRL) {
    if (!startRoutine(download(uRL)).valid()) IsLoadingAnyFromOuterSpace = false;
}

std::shared_ptr<MyGifManager> MyGifHandler::GetRandomGif() {
    if (Gifs.allGifs.empty()) return nullptr;
    const int index = engine::Random::range(0, static_cast<int>(Gifs.allGifs.size()));
    return Gifs.allGifs[static_cast<std::size_t>(index)];
}

std::shared_ptr<MyGifManager> MyGifHandler::GetRandomGif(GifImageView& view) {
    // Only one view can wait: a later caller replaces the earlier one.
    if (Gifs.allGifs.empty()) {
        LastGifCalledForDisplay = &view;
        return nullptr;
    }
    return GetRandomGif();
}

NString MyGifHandler::fetchAddress(const std::string& uRL) {
    // A real web address as it is; anything else (a mistyped scheme too) never reaches the web
    // client as a path of its own.
    if (engine::WebAddress::isHttp(uRL)) return uRL;
    // Addresses come from remote documents: a relative one may only name a file inside the
    // shipped folder, never climb out of it.
    if (leavesFolder(uRL)) return std::nullopt;
    return engine::Files::streamingAssetsPath() + "/" + uRL;
}

// The waiting view is not forgotten once served, so later steps may give it another GIF. An
// inactive view is passed over but stays remembered.
void MyGifHandler::showOnWaitingView() {
    GifImageView* view = LastGifCalledForDisplay.get();
    if (!view || !view->object().activeInHierarchy() || Gifs.allGifs.empty()) return;
    view->DisplayMyGif(GetRandomGif());
}

// Starting a load does not suspend the walk, so a download and a cache load can overlap. With new
// A, new B and cached C, A starts at once, B waits for A to end, and C is reached only after B has
// started. The walk can therefore finish while loads are still running.
engine::Routine MyGifHandler::loadAndSave(const std::vector<std::string>* list) {
    for (std::size_t index = 0; index < list->size();) {
        const std::string url = (*list)[index];
        const std::string package = MarqelAds::GetProductName(url).value_or("");
        showOnWaitingView();
        // An empty address is let past this check; if it reaches `download`, it is reported there.
        if (!url.empty() && !MarqelAds::isSafePackageFileName(package)) {
            Log::warning("GIF skipped: package id \"" + package + "\" of " + url + " is not a safe file name");
            ++index;
            continue;
        }
        if (ExistInArray(package)) {
            ++index;
            co_await engine::NextFrame{};
        } else if (cachedWhole(package)) {
            if (IsLoadingAnyFromPersistance) {
                co_await engine::NextFrame{};
                // `index` stays put, so the entry is judged afresh next frame. A duplicate of the
                // entry being loaded is thereby found in memory once that load succeeds, instead
                // of being loaded twice.
                continue;
            }
            IsLoadingAnyFromPersistance = true;
            SaveInListFromPersistantData(package);
            ++index;
        } else {
            if (IsLoadingAnyFromOuterSpace) {
                co_await engine::NextFrame{};
                continue;
            }
            Log::info("get call from outer space");
            // Set before the start: set afterwards, it could overwrite the clearing done by a
            // download that ended at once, and the walk would wait forever.
            IsLoadingAnyFromOuterSpace = true;
            GetFromOuterSpace(url);
            ++index;
        }
    }
}

engine::Routine MyGifHandler::loadFromCache(std::string package) {
    BusyFlag busy(*this, &MyGifHandler::IsLoadingAnyFromPersistance);
    const NString base = MyGifManager::cacheBase(package);
    if (!base || !engine::Files::exists(MyGifManager::frameFile(*base, 0))) co_return;
    if (!engine::Files::exists(MyGifManager::infoFile(*base))) co_return;
    // A broken info file is logged and passed over; the loader goes on with the next entry.
    const std::optional<MyGifs::CacheInfo> info = MyGifs::readCacheInfo(package);
    if (!info || !Gifs.fitsInMemory(package, info->pixelBytes())) co_return;
    // Each frame file is read and decoded off the main thread, one per engine frame at most; the
    // routine only waits for it.
    std::vector<platform::GifFrame> frames;
    for (int i = 0; i < info->count; ++i) {
        auto job = GifCacheWorker::start<std::optional<platform::GifFrame>>(
            [base = *base, i, info = *info] { return MyGifs::readCachedFrame(base, i, info); });
        co_await engine::NextFrame{};
        engine::ConditionAwait reading = GifCacheWorker::finished(job);
        co_await std::move(reading);
        if (job->result) frames.push_back(std::move(*job->result));
    }
    if (!MyGifs::hasFrames(package, frames, info->count)) co_return;
    Gifs.AddGif(info->name, info->id, std::move(frames), info->count, info->width, info->height);
}

engine::Routine MyGifHandler::download(std::string uRL) {
    BusyFlag busy(*this, &MyGifHandler::IsLoadingAnyFromOuterSpace);
    if (uRL.empty()) {
        Log::error("URL is nothing.");
        co_return;
    }
    const NString package = MarqelAds::GetProductName(uRL);
    if (!MarqelAds::isSafePackageFileName(package)) {
        Log::warning("GIF skipped: package id \"" + package.value_or("") + "\" of " + uRL + " is not a safe file name");
        co_return;
    }
    const NString address = fetchAddress(uRL);
    if (!address) {
        Log::error("GIF skipped: " + uRL + " leaves the streaming-assets folder");
        co_return;
    }

    PromoDownload download(*address);
    engine::ConditionAwait waiting = download.finished();
    co_await std::move(waiting);
    if (download.failed()) {
        Log::error("File load error.\n" + download.error());
        co_return;
    }
    // Decoded off the main thread: compositing one large frame alone can take longer than a frame.
    struct Decoded {
        std::optional<platform::DecodedGif> gif;
        std::string error;
        bool overBudget = false;
    };
    // The worker reads the finished request's body in place (copying a large one costs a frame),
    // and stops as soon as the frames would not fit in the memory budget.
    std::shared_ptr<const engine::WebRequest> body = download.request();
    const std::size_t memoryLeft = Gifs.memoryLeft();
    auto job = GifCacheWorker::start<Decoded>([body = std::move(body), memoryLeft]() mutable {
        Decoded decoded;
        decoded.gif = platform::GifDecoder::decodeNow(body->bytes(), decoded.error, memoryLeft, &decoded.overBudget);
        body.reset();
        return decoded;
    });
    engine::ConditionAwait decoding = GifCacheWorker::finished(job);
    co_await std::move(decoding);
    if (job->result.overBudget) {
        Gifs.logLeftOut(*package, "more than the " + std::to_string(memoryLeft / 1024) + " KiB left");
        co_return;
    }
    if (!job->result.gif) {
        Log::warning("GIF not decoded: " + job->result.error);
        Log::error("Gif texture get error.");
        co_return;
    }
    platform::DecodedGif& gif = *job->result.gif;
    const int count = static_cast<int>(gif.frames.size());
    Gifs.AddGif(*package, 0, std::move(gif.frames), count, gif.width, gif.height);
}
