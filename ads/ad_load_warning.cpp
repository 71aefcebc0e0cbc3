/*
 * Keeps one overlay for all warnings and restarts its hide timer on each, whatever becomes of the
 * ad request.
 */
#include "ads/ad_load_warning.h"

#include "ads/ad_calling.h"
#include "engine/core/scene_object.h"
#include "engine/core/templates.h"
#include "engine/io/log.h"

using engine::Log;

AdLoadWarning* AdLoadWarning::Instance() {
    if (!_instance) {
        Log::info("Null");
        if (engine::SceneObject* overlay = engine::Templates::instantiate(kTemplate))
            _instance = overlay->getComponent<AdLoadWarning>();
    }
    return _instance.get();
}

void AdLoadWarning::CallAdWarning(AdsMainManagerController::AdType type) {
    Log::info("Activing");
    LoadType = type;
    object().setActive(true);
    // Without this, calls at 0 s and 1 s would hide the overlay at 1.5 s instead of 2.5 s.
    cancelInvoke(hideCall_);
    hideCall_ = invokeRealtime(showSeconds, [this] { LoadIT(); });
    AdCalling::showAd(type);
}

void AdLoadWarning::LoadIT() { object().setActive(false); }
