#pragma once
// Owns the Audience Network banner: one ad view for AdIDs.FBBannerID, 50 units high, loaded on
// demand, put on screen at the authored banner position and destroyed on request. Whether it is
// loaded lives in the in-game ad manager's is_facebookbaner.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"

namespace platform {
class AudienceNetworkAdView;
}

class AdsFB_BannerController : public engine::Component {
public:
    static inline engine::Ref<AdsFB_BannerController> instance;
    static inline const engine::KeepsInitialValues initialValues_{instance};

    std::shared_ptr<platform::AudienceNetworkAdView> adView;
    bool is_fb_bannershow = false;

    void loadbanner();  // unless one is loaded
    void LoadBanner();  // unconditionally
    void showBanner();
    void DestroyBanner();

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
};
