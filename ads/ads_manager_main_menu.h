#pragma once
// Owns every AdMob object: the smart, normal and big banner views, the interstitial and the
// library's shared rewarded video. Loads ahead, keeps one readiness flag per ad, shows and hides on
// request; every request, show and hide is gated by MarqelAds::AdmobFill (except the ones noted).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"

namespace platform {
class AdmobBannerView;
class AdmobInterstitial;
class AdmobRewardedVideo;
}  // namespace platform

class AdsManagerMainMenu : public engine::Component {
public:
    static inline engine::Ref<AdsManagerMainMenu> instance;
    static inline std::shared_ptr<platform::AdmobBannerView> bannerView;      // smart banner
    static inline std::shared_ptr<platform::AdmobBannerView> nml_bannerView;  // normal banner
    static inline std::shared_ptr<platform::AdmobBannerView> big_bannerView;  // big banner
    static inline std::shared_ptr<platform::AdmobInterstitial> InterstitialView;
    static inline platform::AdmobRewardedVideo* rewardBasedVideo = nullptr;
    static inline bool IsBigBannerShowing = false;
    static inline const engine::KeepsInitialValues initialValues_{instance, bannerView, nml_bannerView, big_bannerView,
                                                                  InterstitialView, rewardBasedVideo,
                                                                  IsBigBannerShowing};

    bool checksmartbanner = false;
    bool checknormalbanner = false;
    bool checkbigbanner = false;
    bool is_admobban_show = false;
    bool check_interestitialAdmob = false;
    bool check_VideoAdmob = false;

    void request_smart_banner();
    void showsmartbanner();
    void hidebanner();
    void request_normal_banner();
    void show_normal_banner();
    void hide_normal_banner();
    void request_Big_banner(const std::string& bannerKey);
    void show_Big_banner();     // not gated by AdmobFill
    void hide_Big_banner();     // not gated by AdmobFill
    void request_interestitial();
    void show_interestitial();  // not gated by AdmobFill
    void request_rewardvideo();
    void showrewardvideo();
    bool getisrewardvideoavailable();  // not gated by AdmobFill

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void Request_AdmobInterestitial();

    bool check1 = false, check2 = false;
    bool videoHandlersAttached_ = false;
};
