#pragma once
// Turns the promoted apps' GIF addresses (MarqelAds::arlistgif) into decoded GIFs in memory: each
// one is taken from memory, else from the device cache, else downloaded, decoded and cached. One
// per run, on the object the splash shows when it creates the ad-manager object; it keeps itself
// (and that object) for the whole run.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "platform/gifdecoder/gif_decoder.h"
#include "promo/my_gifs.h"
#include "sdk/nstring.h"

class GifImageView;

class MyGifHandler : public engine::Component {
public:
    static inline engine::Ref<MyGifHandler> instance;
    static inline const engine::KeepsInitialValues initialValues_{instance};

    MyGifs Gifs;
    bool IsLoadingAnyFromPersistance = false;  // a cache load is running
    bool IsLoadingAnyFromOuterSpace = false;   // a download is running
    // A view that asked while memory was empty; it gets a GIF at every later step of the loader.
    engine::Ref<GifImageView> LastGifCalledForDisplay;

    MyGifHandler();

    // Walks `listOfAll` (read live: its size is read again before each step; it must outlive the
    // walk) and brings every entry into memory. At most one cache load and one download at a time.
    void LoadNSaveAll(const std::vector<std::string>& listOfAll);

    bool ExistInArray(const std::string& PackageName) const;
    bool ExistInPersistantData(const std::string& PackageName) const;
    bool Exist(const std::string& packageName) const;
    std::shared_ptr<MyGifManager> GetFromArray(const std::string& PackageName) const;
    // Loads a cached GIF into memory, one frame file per engine frame.
    void SaveInListFromPersistantData(const std::string& PackageName);
    // Downloads, decodes and caches the GIF at `uRL` (an http address, or a path relative to the
    // streaming-assets folder).
    void GetFromOuterSpace(const std::string& uRL);
    // A GIF drawn uniformly from memory; none when memory is empty, and then `view` (when given)
    // becomes the waiting view.
    std::shared_ptr<MyGifManager> GetRandomGif();
    std::shared_ptr<MyGifManager> GetRandomGif(GifImageView& view);

    // The address a GIF entry is fetched from: http addresses as they are, anything else inside
    // the streaming-assets folder; none for a relative path that would leave that folder.
    static ZebAdSdk::NString fetchAddress(const std::string& uRL);

    // True while the load-and-save walk, a cache load or a download is under way.
    bool loading() const { return !loader_.done() || IsLoadingAnyFromPersistance || IsLoadingAnyFromOuterSpace; }

protected:
    void onCreate() override;

private:
    bool cachedWhole(const std::string& package) const;
    engine::Routine loadAndSave(const std::vector<std::string>* list);
    engine::Routine loadFromCache(std::string package);
    engine::Routine download(std::string uRL);
    void showOnWaitingView();

    engine::RoutineHandle loader_;
};
