/*
 * Ties the overlay's timer to the ad request: one call opens a timeline record, shows the overlay,
 * schedules its hiding and starts the request.
 */
#include "ads/ad_load_warning.h"

#include "ads/ad_calling.h"
#include "ads/ad_calling_helper.h"
#include "ads/ad_timeline.h"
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

void AdLoadWarning::CallAdWarning(AdsMainManagerController::AdType type, const char* moment) {
    const char* typeName = AdsMainManagerController::adTypeName(type);
    // The scope must be open before showAd, which reads the current record's id.
    const AdTimeline::Scope scope(AdTimeline::open(moment ? moment : typeName, typeName));
    Log::info("Activing");
    LoadType = type;
    object().setActive(true);
    // Without this, a second call 1 s after the first would lose its overlay after 0.5 s.
    cancelInvoke(hideCall_);
    hideCall_ = invokeRealtime(showSeconds, [this] { LoadIT(); });
    AdCalling::showAd(type);
    if (!AdCallingHelper::AdCallingHelper_ins) AdTimeline::nothing("the ad call helper is not present");
}

void AdLoadWarning::LoadIT() { object().setActive(false); }
