#pragma once
// The house ads (promo/) sit above the ad managers, which still ask about them: whether a GIF or a
// full-screen picture is ready, and to hand a failed big banner's slot back to the native panel.
// The promo classes fill these slots in when they are made, so an empty slot means nothing of that
// kind exists to ask. Plain functions reading the classes' own statics: nothing to reset.
#include "engine/core/component.h"

struct HouseAds {
    static inline bool (*gifReady)() = nullptr;      // a GIF is in memory (MyGifHandler)
    static inline bool (*pictureReady)() = nullptr;  // picture 0 is cached (FuLLInster_ImageSaver)
    // The big banner failed to load: the native panel takes its slot back, running on `runner`.
    static inline void (*bigBannerFailed)(engine::Component& runner) = nullptr;

    static bool isGifReady() { return gifReady && gifReady(); }
    static bool isPictureReady() { return pictureReady && pictureReady(); }
    static void onBigBannerFailed(engine::Component& runner) {
        if (bigBannerFailed) bigBannerFailed(runner);
    }
};
