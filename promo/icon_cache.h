#pragma once
// Keeps the promoted-app icons in the persistent-data folder as <package id>.png, downloading
// each at most once per install; the cache is never pruned.
#include <string>

#include "engine/core/routine.h"
#include "sdk/nstring.h"

namespace engine { class Component; }

namespace ZebAdSdk {

class IconCache {
public:
    // Walks the promoted apps (on Android `arlist` when cross-promotion is on, elsewhere the ten
    // `arrpackages` slots up to the first empty one) from index `iterateicon` on, in one routine
    // on `owner`. The first failed download ends the walk for this run.
    static engine::RoutineHandle loadAddsicon(engine::Component& owner, int iterateicon = 0);

    // The icon address at `iterateicon`, or none when the walk is over.
    static NString iconUrlAt(int iterateicon);
    // persistent-data folder + "/" + package id + ".png"; none when the id is not a safe file name.
    static NString cacheFileFor(const NString& packageId);

private:
    static engine::Routine cacheIcons(int iterateicon);
};

}  // namespace ZebAdSdk
