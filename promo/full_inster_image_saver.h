#pragma once
// Keeps the full-screen house-ad pictures of the promoted apps (MarqelAds::arlistfullinster) in
// the persistent-data folder as <package id>%fullinster.png, one download at a time in list
// order, once per install, and publishes which pictures can be shown.
// Lives on the long-lived ad-manager object, which the splash creates once the configuration
// documents have filled the list: the list is read when the saver starts and not again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "sdk/nstring.h"

class FuLLInster_ImageSaver : public engine::Component {
public:
    static inline engine::Ref<FuLLInster_ImageSaver> instance;
    static inline const engine::KeepsInitialValues initialValues_{instance};

    std::string fullinster_key = "%fullinster";
    std::string url;             // address being cached
    std::string tempaddpackage;  // its package id
    int iterateicon = 0;         // index into arlistfullinster of the picture being cached
    bool is_firstAvailable = false;  // a picture is in the cache (or held in memory)
    bool is_iterationdone = false;   // the walk has reached the end of the list
    std::vector<int> availableEntries;  // entries in the cache or in memory, in list order

    FuLLInster_ImageSaver();

    // Whether showing the overlay scene now would show a picture (false without a saver): entry 0
    // cached by this run's walk, or already on disk from an earlier run (asked in the very call
    // that makes the saver, before its walk has begun).
    static bool firstAvailable();

    // Caches entry `iterateicon` and then goes on with the next; entries already cached are passed
    // over at once. An entry whose bytes are not a picture is passed over too; a failed download
    // (offline) ends the walk for this run.
    void load_fullinsterimage();
    // The entry the overlay shows now: the first available one until the walk is over, then any
    // available one at random; -1 when none is.
    int entryToShow() const;

    // persistent-data folder + "/" + package id + key + ".png"; none when the id is not a safe
    // file name.
    static ZebAdSdk::NString pictureFileFor(const ZebAdSdk::NString& packageId, const std::string& key);

protected:
    void onCreate() override;
    void onStart() override;

private:
    engine::Routine cachePicture(std::string address, std::string packageId);
};
