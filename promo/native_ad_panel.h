#pragma once
// A native ad panel of a screen (splash, loading screens, pause, success, fail, exit, time-up,
// commercial break, full screen). When it comes up it asks the in-game ad manager which network
// has native priority for its tag: AdMob puts its big banner in the panel's place, Audience
// Network is asked, after 2 s, for a native ad through up to three placement ids (custom, plain,
// all). When everything fails the panel shows the big banner or its house content, the child
// "GifSplash". It also decides how much of the ad is clickable, can lock the screen's other
// buttons while a panel ad comes up, holds back the "native ad on screen" signal for a cover
// delay, and extends the splash's safety timer for a splash ad.
//
// The last panel that started is `native_ins`, the one the other ad code addresses.
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_source.h"
#include "ads/ad_timeline.h"
#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "platform/adnetworks/audience_network.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

enum class NativeAdtype {
    Simple = 0,
    Splashloading = 1,
    Panel = 2,
    StartSplash = 3,
    Levelloading = 4,
    Exit = 5,
    Success = 6,
    Fail = 7,
    Pause = 8,
    FullScreen = 9,
};

enum class Adplacementtype {
    SplashLeft = 0,
    SplashRight = 1,
    LoadingLeft = 2,
    LoadingRight = 3,
    Pause = 4,
    Success = 5,
    Fail = 6,
    Exit = 7,
    CommericalBreak = 8,
    TimeUp = 9,
    FullScreen = 10,
};

class NativeAdTest : public engine::Component, private NativeSlot {
public:
    // The library's native ad with the panel's own "has loaded" mark.
    class FbNativeAd : public platform::AudienceNetworkNativeAd {
    public:
        using AudienceNetworkNativeAd::AudienceNetworkNativeAd;
        bool fbAd_isload = false;
    };

    static inline engine::Ref<NativeAdTest> native_ins;
    static inline bool native_Start = false;
    static inline bool IsPanelShowing = false;
    static inline bool nativeShowing = false;
    static inline bool NativeLoaded = false;
    static inline const engine::KeepsInitialValues initialValues_{native_ins, native_Start, IsPanelShowing,
                                                                  nativeShowing, NativeLoaded};

    // Authored.
    NativeAdtype nativetype = NativeAdtype::Simple;
    Adplacementtype Adplace = Adplacementtype::SplashLeft;
    engine::Ref<engine::Text> advertiserName, socialContext, body, sponsored;
    engine::Ref<engine::SceneObject> mediaView;
    engine::Ref<engine::SceneObject> iconImage;
    engine::Ref<engine::Button> callToActionButton;  // its child text carries the call to action
    engine::Ref<platform::AudienceNetworkAdChoices> adChoices;

    // State.
    std::shared_ptr<FbNativeAd> nativeAd;
    std::string nativeID;
    bool check1 = false, check2 = false;
    bool admobFail = false;
    bool fbFail = false;
    bool is_curr_panel = false;
    int temp_clickrate = 0;
    std::vector<engine::Ref<engine::Button>> btn_Array;
    int count_coverdelaytime = 0;
    bool reload = false;

    NativeAdTest();

    static constexpr float kLockSeconds = 7;  // the longest the button lock holds

    // The ad timeline's probe: the started panels on screen with an ad or their house content.
    static void addTimelineSurfaces(std::vector<AdTimeline::Surface>& out);

    // The request made now (also by the full-screen house ad for a request it held back).
    void showfbNative();
    // Waits 2 s of real time, then requests, unless the panel has gone or the house ad is up.
    // The routine holds the panel by reference, so it may run on another object (the AdMob
    // manager starts it when its big banner fails) and simply ends if the panel is destroyed.
    engine::Routine ReadyToNative();
    void showGif();
    // The close routine: also run by the splash before it moves on.
    void OnDisable();
    void LoadAd();
    void event_failnativeAD();
    void event_sucessnativeAD();
    void is_nativeadload();
    engine::Routine CallOnBtnInteracableRoutine(float seconds);
    // Authored UI events.
    void on_smartbanner();
    void NextScene();

protected:
    void onEnable() override;
    void onStart() override;
    void onDisable() override { OnDisable(); }
    void onDestroy() override;

private:
    void Start();
    // What the first network of the panel's native list fills the panel with.
    void fillWithBigBanner() override;
    void fillWithNativeAd() override;
    // The steps of a request.
    void drawCallToActionClickable();
    void holdPanelButtons();
    void requestForType();
    void onNativeLoaded();
    void finalFailure();
    // The big banner of this panel's type after a failure, or the house content.
    void bigBannerOrHouseContent();
    void hideAdElements();
    void showAdElements();
    void showIconInitial(const std::string& advertiser);
    void lockButtons();
    void unlockButtons();
    bool isPanelPlacement() const;
    bool coverDelayed() const;
    engine::Routine coverDelay();
    static engine::Routine readyToNative(engine::Ref<NativeAdTest> panel);

    bool startedOnce_ = false;
};
