#pragma once
// The one place the game asks for an ad. Interstitials at the three in-game moments and on the
// splash walk the moment's network order from the configuration (or a fixed round-robin), show
// the first network that is ready, ask the others to load, and fall back to the house ads.
// Banners and rewarded videos go through the same walk; a completed rewarded video raises
// `videocomplete` for the screen that asked.
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_source_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"

class AdsMainManagerController : public engine::Component {
public:
    enum class AdType { SELECTION = 0, GP = 1, EXIT = 2 };

    static inline engine::Ref<AdsMainManagerController> instance;
    // Handlers take (sender, event arguments); both are always null here.
    static inline engine::MulticastEvent<const void*, const void*> crossbtn;
    static inline engine::MulticastEvent<const void*, const void*> videocomplete;
    static inline const engine::KeepsInitialValues initialValues_{instance, crossbtn, videocomplete};

    // Interstitial state (all counters only move as the requests say).
    int total_AdNetwork = 6;
    int count_Network = 0;
    int max_attempt = 0;
    int total_attempt = 12;
    int lastattempt = 0;
    int countlastattempt = 0;
    int lasttotalattempt = 6;
    // Banner state.
    int ban_attempt = 0;
    bool is_admobbaner = false;
    bool is_facebookbaner = false;
    bool is_unitybanner = false;
    bool is_nativebanercheck = false;

    // The ad sources every walk, readiness check and choice of network goes through.
    AdSourceRegistry sources = AdSourceRegistry::standard();

    void Load_Instertitial_Selection_Ad();
    void Load_Instertitial_GP_Ad();
    void Load_Instertitial();  // EXIT
    void Load_Splash_Ad();     // exceptions reach the caller
    // A network of the splash list has an interstitial ready.
    bool splashNetworkReady();
    // A network of the rewarded-video list has a video ready.
    bool rewardedVideoReady();
    void Load_BuitinInstertitial_real();
    std::string Get_Native_Priority(const std::string& tag);
    void raise_fullinster_crossbtn_Event();

    void Load_Banner_Ad();
    void hide_Banner();
    void loadReward_VideoAd();
    void give_Reward();
    void removeall_rewardevent();

    static const char* adTypeName(AdType type);  // "SELECTION", "GP", "EXIT"

    // The screens' house-ad close hooks: `hook.OnCrossBtn_loadBanner` runs on every crossbtn
    // while the hook is alive, until unsubscribeCrossbtn(hook).
    template <class Hook>
    static void subscribeCrossbtn(Hook& hook);
    static void unsubscribeCrossbtn(const engine::Component& hook) { crossbtn.remove(static_cast<const void*>(&hook)); }

protected:
    void onCreate() override;

private:
    std::string get_adnetworkname(int mp_id, int order);
    // The names of list `mp_id`, in order, up to the first position with none.
    std::vector<std::string> orderOf(int mp_id);
    // The counters the ad timeline records around a walk.
    std::vector<std::pair<std::string, int>> counters() const;
    enum class Offered { Shown, NotShown, HeldBack };
    // Offers the moment to the row of `name` in `format`: shows it when ready (counting only a show
    // that reached the screen), asks it to load when not. `announce`: log the row's progress lines
    // first, as the list walks do. A name without a row is passed over with `noRow` as the answer.
    Offered offer(const std::string& name, AdSource::Format format, bool announce, const char* noRow);
    AdSource& source(const std::string& name, AdSource::Format format) const;
    bool show_ADnetworks(const std::string& name);
    // Offers the ad to each network of list `mp_id` in order; true at the first that shows.
    bool walkList(int mp_id, bool (AdsMainManagerController::*dispatch)(const std::string& name));
    void orderedInterstitial(int mp_id, bool houseAdAtEnd);
    void inGameInterstitial(AdType type);
    void roundRobinInterstitial(bool exitRotation);
    bool show_BannerNetwork(const std::string& name);
    bool show_VideoNetwork(const std::string& name);
    void Request_RewardedVideoAd();
};

template <class Hook>
void AdsMainManagerController::subscribeCrossbtn(Hook& hook) {
    engine::Ref<Hook> self(&hook);
    crossbtn.add(
        [self](const void* sender, const void* args) {
            if (Hook* h = self.get()) h->OnCrossBtn_loadBanner(sender, args);
        },
        &hook);
}
