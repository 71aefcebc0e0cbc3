#pragma once
// What the two Audience Network full-screen controllers (interstitial, rewarded video) share: each
// publishes itself in its class's static `instance` when created and lives for the whole run,
// loads one ad ahead through a waterfall of three placement ids (custom, plain, all) and reports
// it in `isLoaded`.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

template <class Self>
class AdsFBFullScreenController : public engine::Component {
public:
    // Each class's own (a class template's statics are per class); its .cpp registers the reset.
    static inline engine::Ref<Self> instance;

    bool isLoaded = false;

    // The id of the current load, for tests.
    const std::string& currentPlacement() const { return interID; }

protected:
    void onCreate() override {
        instance = static_cast<Self*>(this);
        engine::SceneObject::dontDestroyOnLoad(&object());
        setTicks(0);
    }

    // The waterfall's position (see placement_waterfall.h) and the id it points at.
    bool check1 = false, check2 = false;
    std::string interID;
};
