#pragma once
// The promoted apps' pictures on the device: icons (<package id>.png) and full-screen pictures
// (<package id>%fullinster.png) in the persistent-data folder, each downloaded at most once and
// kept as received. One set of rules for every picture:
//  - a package id that is not a plain file name never becomes a path;
//  - addresses come from configuration documents and are fetched over http or https only: a
//    local path, file:// or any other scheme is refused, never read;
//  - only bytes that decode as a PNG or JPEG picture are kept;
//  - writes are atomic and go through PromoCacheFolder (size budget, free-space floor);
//  - a cached file that no longer decodes is removed and downloaded again;
//  - a server that stops answering ends the download like a failed one (PromoDownload).
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/image/texture.h"
#include "sdk/nstring.h"

class PictureCache {
public:
    struct Result {
        bool ok = false;              // the picture is in the cache, or was received this time
        bool saved = false;           // it is in the cache now
        bool fromCache = false;       // it was there before this call
        bool downloadFailed = false;  // the network did not deliver it (error, refused connection, stall)
        std::shared_ptr<engine::Texture> texture;  // when decoding was asked for
        std::string problem;          // why not ok, for the caller's log line
    };

    // persistent-data folder + "/" + package id + key + ".png"; none for an unsafe package id.
    static ZebAdSdk::NString fileFor(const ZebAdSdk::NString& packageId, const std::string& key = "");
    // Whether `address` may be fetched for a picture; logs the refusal.
    static bool fetchable(const std::string& address);

    // Brings the picture of `packageId` (file name from `key`) into the cache from `address`.
    // With `decode`, a cached picture is also read and decoded into `out->texture`; without, a
    // cached file counts as there without being read.
    static engine::Routine fetch(std::string address, std::string packageId, std::string key, bool decode,
                                 std::shared_ptr<Result> out);
};
