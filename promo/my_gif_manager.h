#pragma once
// One decoded GIF of a promoted app, keyed by the app's package id. Building one also puts it in
// the cache of the persistent-data folder, where it is not there yet:
//   <base> = persistent-data folder + "/" + package id + "_gif_"
//   <base> + i + ".png"   frame i, i = 0, 1, 2 ...
//   <base> + ".txt"       name, id, frame count, width, height, then one delay per frame, one per
//                         line, joined by "\n" with none at the end
// A GIF counts as cached once its frame-0 file exists, and is whole once its info file exists.
// The files are written by GifCacheWorker, off the main thread, the info file last.
#include <memory>
#include <string>
#include <vector>

#include "platform/gifdecoder/gif_decoder.h"
#include "sdk/nstring.h"

class MyGifManager {
public:
    static constexpr const char* kKey = "_gif_";
    static constexpr const char* kTextureExtention = ".png";

    std::string Name;  // package id of the promoted app
    int ID = 0;        // 0 for downloaded GIFs; kept through the cache
    std::vector<platform::GifFrame> MyGif;
    int LoopCount = 0;  // the frame count as downloaded (not the file's own repeat count)
    int Width = 0;
    int Height = 0;
    std::string Key = kKey;
    std::string TextureExtention = kTextureExtention;

    MyGifManager(std::string name, int id, std::vector<platform::GifFrame> frames, int loopCount, int width, int height);

    // <base> for a package id; none when the id is not a plain file name (ids come from remote
    // documents and must never become a path outside the data folder).
    static ZebAdSdk::NString cacheBase(const ZebAdSdk::NString& packageId);
    static std::string frameFile(const std::string& base, int index);
    static std::string infoFile(const std::string& base);
    // Delays are written and read back in this one format (shortest text that reads back exactly).
    static std::string formatDelay(float seconds);

private:
    void writeCache();
    static void writeFiles(const std::string& name, const std::string& base, const std::string& infoPath,
                           const std::string& info, const std::vector<std::shared_ptr<const engine::Texture>>& textures);
};
