#pragma once
// The splash controller: reads the local configuration document, fetches the account and then the
// global document, creates the long-lived ad-manager object, hands over to the first home or
// splash ad and, after its safety timer, loads the scene at build index 4. Its statics are shared
// with the ad code; the ones the folders below startup use are in ZebAdSdk::SplashScreen.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "sdk/splash_screen.h"
#include "sdk/xml_kind.h"
#include "startup/splash_phase.h"

namespace ZebAdSdk {
class NetworkHandler;
}

class Marqellocal : public ZebAdSdk::SplashScreen {
public:
    static inline ZebAdSdk::XML& xmltype = ZebAdSdk::xmltype;  // document being read or awaited
    static inline engine::Ref<Marqellocal> Marqellocal_ins;
    // Process-wide: the document walk and the safety timer run on the first visit only.
    static inline SplashPhase phase = SplashPhase::Local;
    static inline const engine::KeepsInitialValues initialValues_{Marqellocal_ins, phase};
    // The document steps are still to run.
    static bool onetimecall() {
        return phase == SplashPhase::Local || phase == SplashPhase::AGlobal || phase == SplashPhase::Global;
    }
    // The safety timer has not fired yet.
    static bool onetimetimer() { return phase != SplashPhase::TimedOut; }

    Marqellocal();

    // Authored references (NativePopup and panelhomead are in SplashScreen). `admanagerprefab`
    // names the template of the ad-manager object.
    std::string admanagerprefab;
    engine::Ref<engine::SceneObject> fbnativemedium;
    engine::Ref<engine::SceneObject> fbnativesmall;
    engine::Ref<engine::SceneObject> LoadingBar;
    engine::Ref<engine::SceneObject> GifHandlerObj;
    engine::Ref<engine::SceneObject> disclamerText;
    engine::Ref<engine::Text> load_Text;

    // State.
    float time = 0;
    float scenetime = 25;
    bool NetConnected = false;
    std::string filePath;
    std::optional<std::string> loadtextPath, imagePath;
    std::optional<std::vector<std::string>> loading_Words;
    int iterateicon = 0;
    std::optional<std::string> url, tempaddpackage;

    void ShowStartFun() override;
    void ShowStartApp() override;
    void FullAd();
    void laodfbantivead() override;
    void setnextscentimer(float settime) override;
    void on_secondsplash();
    void changeid();
    void loadnextscene();
    void loadstart_upads();
    void loadAddsicon();

    void NetworkCallFailure(const std::string& errorMsg) override;
    void NetworkCallSuccess(const std::string& data) override;

protected:
    void onCreate() override;
    void onStart() override;
    void update() override;

private:
    void setBarSpeed(float speed);
    SplashView view(bool timerDue) const;
    void follow(SplashStep step);
    void startFetch();
    // The steps of loadstart_upads.
    void createAdManager();
    void CacheAds();
    void greetPlayer();
    void activateAnalytics();
    engine::Routine loadWords(std::string address);
    // The splash interstitial once a network of the splash list is ready (or after a short wait),
    // while the splash is up: it dies with the splash, so it never shows after the splash left.
    engine::Routine splashAdWhenReady();
    engine::Routine probeConnection(std::string address);
    void showNextWord();
    std::shared_ptr<ZebAdSdk::NetworkHandler> handler_;
};
