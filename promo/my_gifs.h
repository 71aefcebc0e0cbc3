#pragma once
// The decoded GIFs in memory, in the order they were added; nothing is removed during a run. Also
// the reading side of the GIF cache (its layout is described in my_gif_manager.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gifdecoder/gif_decoder.h"
#include "promo/my_gif_manager.h"

class MyGifs {
public:
    std::vector<std::shared_ptr<MyGifManager>> allGifs;

    const std::string& Key() const { return key_; }
    const std::string& TextureExtention() const { return textureExtention_; }

    // Every frame is a full RGBA texture; the GIFs in memory together stay within this player
    // setting (MiB). A GIF that would go over it is left out, with a log line.
    static constexpr const char* kMemoryBudgetSetting = "gif_memory_budget_mb";
    static constexpr double kDefaultMemoryBudgetMiB = 96;

    // Builds the GIF (which writes the cache) and appends it; none (logged) when it does not fit
    // in the memory budget.
    std::shared_ptr<MyGifManager> AddGif(const std::string& name, int id, std::vector<platform::GifFrame> frames,
                                         int loopcount, int width, int height);
    // `url` is a package id here: in memory, or its frame-0 file exists.
    bool Exists(const std::string& url) const;
    // From memory (logs "called"), else loaded from the cache at once and appended; none when the
    // info file is missing or unreadable.
    std::shared_ptr<MyGifManager> Get(const std::string& url);
    std::shared_ptr<MyGifManager> find(const std::string& name) const;
    // Bytes of frame pixels held by the GIFs in memory.
    std::size_t heldBytes() const;
    static std::size_t memoryBudgetBytes();
    // Frame-pixel bytes a further GIF may take.
    std::size_t memoryLeft() const;
    // Whether a GIF of `bytes` frame pixels fits beside those in memory; logs why not.
    bool fitsInMemory(const std::string& packageId, std::size_t bytes) const;
    // The line for a GIF left out; `taken` says how much its frames take.
    void logLeftOut(const std::string& packageId, const std::string& taken) const;
    static std::size_t frameBytes(const std::vector<platform::GifFrame>& frames);

    // Bounds on what an info file may describe (the memory budget decides the rest), and a file
    // size that kMaxFrames delay lines never reach.
    static constexpr int kMaxSide = 4096;
    static constexpr std::uintmax_t kMaxInfoFileBytes = 64u * 1024u;

    // The info file of a cached GIF, checked whole: none (with an error logged) when it is
    // missing, too large, has a line that is not a number, asks for more frames or pixels than a
    // GIF may decode to, or has fewer delays than its frame count.
    struct CacheInfo {
        std::string name;
        int id = 0;
        int count = 0;
        int width = 0;
        int height = 0;
        std::vector<float> delays;  // one per frame
        // Pixel bytes of all its frames once decoded (checked against the memory budget first).
        std::size_t pixelBytes() const { return std::size_t(count) * std::size_t(width) * std::size_t(height) * 4u; }
    };
    static std::optional<CacheInfo> readCacheInfo(const std::string& packageId);
    // Cached frame `index`; none when its file is missing (silently), or unreadable or not a PNG of
    // the info file's size (logged). Safe off the main thread.
    static std::optional<platform::GifFrame> readCachedFrame(const std::string& base, int index, const CacheInfo& info);
    // Whether a GIF with these frames should go into memory; logs why not.
    static bool hasFrames(const std::string& packageId, const std::vector<platform::GifFrame>& frames, int count);

private:
    std::string key_ = MyGifManager::kKey;
    std::string textureExtention_ = MyGifManager::kTextureExtention;
};
