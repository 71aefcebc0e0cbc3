#pragma once
// A Unity Ads banner on the "banner" placement for authored controls: load, show once ready, hide.
// Reports its state to the in-game ad manager's is_unitybanner.
#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class UnityBanner : public engine::Component {
public:
    static inline engine::Ref<UnityBanner> BannerAds_ins;
    static inline const engine::KeepsInitialValues initialValues_{BannerAds_ins};
    static constexpr const char* kPlacement = "banner";

    bool unitybannershow = false;

    void LoadBanner();
    void ShowUnityBanner();
    void HideBanner();

protected:
    void onStart() override;

private:
    engine::Routine showWhenReady();
};
