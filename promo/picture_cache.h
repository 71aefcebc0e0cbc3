#pragma once
// The promoted apps' pictures on the device: icons (<package id>.png) and full-screen pictures
// (<package id>%fullinster.png) in the persistent-data folder, each downloaded at most once. One
// set of rules for every picture:
//  - a package id that is not a plain file name never becomes a path;
//  - addresses come from configuration documents and are fetched over http or https only: a
//    local path, file:// or any other scheme is refused, never read;
//  - only bytes that decode as a PNG or JPEG picture are kept, and a picture larger than it is
//    ever shown (icons at kIconSide, full-screen pictures at the screen's size) is kept scaled down
//    to that size, so showing it decodes a small file; the sizes are checked against a pixel
//    budget before any pixel memory is taken;
//  - decoding, scaling, encoding and file work run on the promotion caches' worker: the main
//    thread only makes the texture of the finished pixels;
//  - writes are atomic and go through PromoCacheFolder (size budget, free-space floor); a picture
//    refused there is held in memory for the rest of the run instead;
//  - a cached file that no longer decodes is removed and downloaded again;
//  - a server that stops answering ends the download like a failed one (PromoDownload).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/image/decoded_image.h"
#include "engine/image/texture.h"
#include "sdk/nstring.h"

class PictureCache {
public:
    // Icons show at 130 x 130 canvas units; this keeps them sharp up to twice the canvas size.
    static constexpr int kIconSide = 256;
    // Bytes of pictures held in memory because the folder refused them; past it they serve only
    // the call that received them.
    static constexpr std::size_t kMaxHeldBytes = 16u * 1024u * 1024u;

    struct Result {
        bool ok = false;              // the picture is in the cache or in memory, or was received this time
        bool saved = false;           // it is in the cache now
        bool held = false;            // it is held in memory for this run (the folder refused it)
        bool fromCache = false;       // it was there (on disk or in memory) before this call
        bool downloadFailed = false;  // the network did not deliver it (error, refused connection, stall)
        std::shared_ptr<engine::Texture> texture;  // when decoding was asked for
        std::string problem;          // why not ok, for the caller's log line
    };

    // persistent-data folder + "/" + package id + key + ".png"; none for an unsafe package id.
    static ZebAdSdk::NString fileFor(const ZebAdSdk::NString& packageId, const std::string& key = "");
    // Whether `address` may be fetched for a picture; logs the refusal.
    static bool fetchable(const std::string& address);
    // The size pictures of `key` are kept at: icons (no key) kIconSide square, others the screen.
    static engine::DecodeFit fitFor(const std::string& key);
    // Whether the picture of `file` is held in memory for this run.
    static bool held(const std::string& file);

    // Brings the picture of `packageId` (file name from `key`) into the cache from `address`.
    // With `decode`, a cached picture is also read and decoded into `out->texture`; without, a
    // cached file counts as there without being read.
    static engine::Routine fetch(std::string address, std::string packageId, std::string key, bool decode,
                                 std::shared_ptr<Result> out);
};
