#pragma once
// The entry of every in-game interstitial moment: puts the "ad loading" overlay on screen and
// starts the request. The overlay is a copy of the authored template "AdLoading", made on first
// use; it hides itself (LoadIT) after its own short display.
#include "ads/ads_main_manager_controller.h"
#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"

class AdLoadWarning : public engine::Component {
public:
    static constexpr const char* kTemplate = "AdLoading";

    AdsMainManagerController::AdType LoadType = AdsMainManagerController::AdType::SELECTION;
    float showSeconds = 1.5f;  // how long the overlay stays up, in real time

    // Null only when the template is missing.
    static AdLoadWarning* Instance();
    // `moment` names the screen's moment in the ad timeline ("pause", "level end"); by default the
    // ad type's name.
    void CallAdWarning(AdsMainManagerController::AdType type, const char* moment = nullptr);
    void LoadIT();

private:
    static inline engine::Ref<AdLoadWarning> _instance;
    static inline const engine::KeepsInitialValues initialValues_{_instance};
    engine::InvokeId hideCall_ = 0;
};
