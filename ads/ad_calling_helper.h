#pragma once
// Waits the configured delay (AdIDs::AdDelayValue seconds of real time) and then asks the in-game
// ad manager for the moment's interstitial; also hides the AdMob big banner for the screens.
#include "ads/ads_main_manager_controller.h"
#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class AdCallingHelper : public engine::Component {
public:
    static inline engine::Ref<AdCallingHelper> AdCallingHelper_ins;
    static inline bool PanelActivate = false;
    static inline const engine::KeepsInitialValues initialValues_{AdCallingHelper_ins, PanelActivate};

    void ShowAd(AdsMainManagerController::AdType order);
    static void HideBigBanner();

protected:
    void onCreate() override;

private:
    // `moment`: the ad-timeline record the request belongs to (0: none).
    engine::Routine delayedRequest(AdsMainManagerController::AdType order, int moment);
};
