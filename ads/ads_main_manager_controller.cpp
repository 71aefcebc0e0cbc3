#include "ads/ads_main_manager_controller.h"

#include <cassert>
#include <exception>
#include <stdexcept>

#include "ads/ad_guards.h"
#include "ads/ad_offer.h"
#include "ads/ad_pacing.h"
#include "ads/ad_timeline.h"
#include "ads/house_ads.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "sdk/ad_event.h"
#include "sdk/marqel_ads.h"

using engine::Log;
using ZebAdSdk::AdEvent;
using ZebAdSdk::MarqelAds;

namespace {

// The mp_id of the splash list; the other moments use their AdType number instead.
constexpr int kSplashList = 8;
constexpr int kPasses = 3;
constexpr int kGifAdScene = 2;
constexpr int kFullScreenAdScene = 3;
constexpr const char* kNoName = "no_namefound";

// A moment the pacing holds back ends here: no network is asked and no counter moves, so it is
// neither a miss of the rotation nor a turn of the house ad.
bool paced() {
    const AdTimeline::Record* moment = AdTimeline::find(AdTimeline::current());
    const std::string why = AdPacing::hold(moment ? moment->moment : "");
    if (why.empty()) return false;
    AdTimeline::nothing("held back: " + why);
    return true;
}

}  // namespace

void AdsMainManagerController::onCreate() {
    instance = this;
    engine::SceneObject::dontDestroyOnLoad(&object());
    is_admobbaner = false;
    is_facebookbaner = false;
    is_unitybanner = false;
    is_nativebanercheck = false;
    setTicks(0);
}

const char* AdsMainManagerController::adTypeName(AdType type) {
    switch (type) {
        case AdType::SELECTION: return "SELECTION";
        case AdType::GP: return "GP";
        case AdType::EXIT: return "EXIT";
    }
    return "";
}

// The first row matching both numbers wins, so a duplicate order is ignored. kNoName is how
// walkList learns that the list has ended, and a failed lookup returns it too.
std::string AdsMainManagerController::get_adnetworkname(int mp_id, int order) {
    try {
        for (const auto& row : MarqelAds::ni.idnetowrk.adnetwork)
            if (row.mp_id == mp_id && row.netowrk_adorder == order) return row.network_adname;
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
    return kNoName;
}

AdsMainManagerController::Offered AdsMainManagerController::offer(const std::string& name, AdSource::Format format,
                                                                  bool announce, const char* noRow) {
    AdSource* row = sources.find(name, format);
    if (!row) {
        AdTimeline::ask(name, false, noRow);
        return Offered::NotShown;
    }
    if (announce) row->announce();
    // Banners sit beside the screen's own content, so no full-screen surface holds them back.
    switch (offerTo(name, row->ready(), format != AdSource::Format::Banner, row->notReadyAnswer())) {
        case Offer::Show: {
            const AdSource::Shown shown = row->show();
            if (!shown.reached) {
                AdTimeline::note(name + " did not show: " + shown.refusedBecause);
                return Offered::NotShown;
            }
            if (*row->shownEvent()) AdEvent::log(row->shownEvent());
            return Offered::Shown;
        }
        case Offer::Load: row->load(); return Offered::NotShown;
        case Offer::Hold: return Offered::HeldBack;
    }
    return Offered::NotShown;
}

AdSource& AdsMainManagerController::source(const std::string& name, AdSource::Format format) const {
    AdSource* row = sources.find(name, format);
    assert(row && "a shipped network lost its row");
    if (!row) throw std::runtime_error("no ad source " + name);
    return *row;
}

bool AdsMainManagerController::show_ADnetworks(const std::string& name) {
    try {
        return offer(name, AdSource::Format::Interstitial, true, "passed over: no manager for this name") == Offered::Shown;
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
    return false;
}

std::vector<std::string> AdsMainManagerController::orderOf(int mp_id) {
    std::vector<std::string> order;
    for (int position = 0;; ++position) {
        std::string name = get_adnetworkname(mp_id, position);
        if (name == kNoName) return order;
        order.push_back(std::move(name));
    }
}

bool AdsMainManagerController::walkList(int mp_id, bool (AdsMainManagerController::*dispatch)(const std::string& name)) {
    const std::vector<std::string> order = orderOf(mp_id);
    AdTimeline::selection("order", mp_id, order, counters());
    for (const std::string& name : order)
        if ((this->*dispatch)(name)) return true;
    return false;
}

// Up to three walks of the list (an empty list's walks ask nobody); the house ad ends an
// unanswered request unless this is the splash, which never shows one.
void AdsMainManagerController::orderedInterstitial(int mp_id, bool houseAdAtEnd) {
    for (int pass = 1; pass <= kPasses; ++pass)
        if (walkList(mp_id, &AdsMainManagerController::show_ADnetworks)) return;
    if (houseAdAtEnd) Load_BuitinInstertitial_real();
    else AdTimeline::note("no house ad after the splash walks");
}

std::vector<std::pair<std::string, int>> AdsMainManagerController::counters() const {
    return {{"count_Network", count_Network}, {"max_attempt", max_attempt}, {"lastattempt", lastattempt},
            {"ban_attempt", ban_attempt}};
}

// The fixed rotation: Facebook, Unity Ads, AdMob (EXIT: Facebook, an empty slot, Unity Ads) over
// `total_AdNetwork` slots. A series ends in a shown ad or, after `total_attempt` misses, in the
// house ad. Slots past the three move on to the next without counting: only real misses count,
// and as every round of slots holds three of those, every series still ends.
void AdsMainManagerController::roundRobinInterstitial(bool exitRotation) {
    // A network's turn; a show by Unity Ads leaves the misses counted so far where they are.
    struct Turn {
        const char* network;  // null: a slot that names no network
        bool showClearsMisses;
    };
    static constexpr Turn kRotation[] = {{"fb", true}, {"unityad", false}, {"admob", true}};
    static constexpr Turn kExitRotation[] = {{"fb", true}, {nullptr, false}, {"unityad", false}};
    const Turn* rotation = exitRotation ? kExitRotation : kRotation;
    auto miss = [this] {
        if (++max_attempt < total_attempt) return false;
        max_attempt = 0;
        Load_BuitinInstertitial_real();
        return true;
    };
    std::vector<std::string> names;
    for (int slot = 0; slot < 3; ++slot) names.push_back(rotation[slot].network ? rotation[slot].network : "-");
    AdTimeline::selection(exitRotation ? "round robin (exit)" : "round robin", -1, names, counters());
    for (bool done = false; !done;) {
        const int slot = total_AdNetwork > 0 ? count_Network % total_AdNetwork : 0;
        ++count_Network;
        if (slot >= 3) {
            AdTimeline::ask("slot " + std::to_string(slot), false, "no slot: passed");
            continue;
        }
        const Turn& turn = rotation[slot];
        if (!turn.network) {
            AdTimeline::ask("slot " + std::to_string(slot), false, "empty slot: a miss");
            done = miss();
            continue;
        }
        switch (offer(turn.network, AdSource::Format::Interstitial, false, "")) {
            case Offered::Shown:
                if (turn.showClearsMisses) max_attempt = 0;
                done = true;
                break;
            // Nothing can come up over the ad on screen: the series waits for a later moment, and a
            // ready ad kept back is no failed attempt.
            case Offered::HeldBack: done = true; break;
            case Offered::NotShown: done = miss(); break;
        }
    }
    AdTimeline::countersAfter(counters());
}

// The three in-game moments: held back by the pacing, else the rotation or the moment's order list.
void AdsMainManagerController::inGameInterstitial(AdType type) {
    const char* name = adTypeName(type);
    const AdTimeline::Walk walk((std::string(name) + " interstitial").c_str(), name, AdTimeline::Expect::FullScreen);
    guarded([&] {
        if (paced()) return;
        if (MarqelAds::Ad_RoundRobin) roundRobinInterstitial(type == AdType::EXIT);
        else orderedInterstitial(static_cast<int>(type), true);
    });
}

void AdsMainManagerController::Load_Instertitial_Selection_Ad() { inGameInterstitial(AdType::SELECTION); }
void AdsMainManagerController::Load_Instertitial_GP_Ad() { inGameInterstitial(AdType::GP); }
void AdsMainManagerController::Load_Instertitial() { inGameInterstitial(AdType::EXIT); }

bool AdsMainManagerController::splashNetworkReady() {
    bool ready = false;
    guarded([&] {
        for (const std::string& name : orderOf(kSplashList)) {
            AdSource* row = sources.find(name, AdSource::Format::Interstitial);
            ready = row && row->present() && row->ready();
            if (ready) return;
        }
    });
    return ready;
}

void AdsMainManagerController::Load_Splash_Ad() {
    const AdTimeline::Walk walk("splash ad", "SPLASH", AdTimeline::Expect::FullScreen);
    orderedInterstitial(kSplashList, false);
}

void AdsMainManagerController::Load_BuitinInstertitial_real() {
    try {
        Log::info("static fullscreen AD");
        AdEvent::log("ADShow Not AT ALL");
        // Not over another full-screen surface; the house ad's turn is kept for a later moment.
        if (const std::string up = fullScreenSurfaceUp(); !up.empty()) {
            AdTimeline::note("house ad held back: " + up + " is up");
            return;
        }
        if (lastattempt == 0) {
            lastattempt = 1;
            if (!MarqelAds::arlistgif.empty() && HouseAds::isGifReady()) {
                AdEvent::log("ADShow Gif");
                AdTimeline::note("house ad: GIF");
                AdTimeline::showRequested();
                hide_Banner();
                fullScreenSurfaceOpening("gif house ad");
                engine::Scenes::loadAsync(kGifAdScene, engine::LoadMode::Additive);
                return;
            }
            AdTimeline::note(MarqelAds::arlistgif.empty() ? "house ad: no GIF in the configuration" : "house ad: no GIF in memory");
        }
        if (lastattempt == 1) {
            lastattempt = 2;
            if (!MarqelAds::arlistfullinster.empty() && HouseAds::isPictureReady()) {
                AdEvent::log("ADShow fullscreen");
                AdTimeline::note("house ad: full-screen picture");
                AdTimeline::showRequested();
                hide_Banner();
                fullScreenSurfaceOpening("picture house ad");
                engine::Scenes::loadAsync(kFullScreenAdScene, engine::LoadMode::Additive);
                return;
            }
            AdTimeline::note(MarqelAds::arlistfullinster.empty() ? "house ad: no picture in the configuration"
                                                                  : "house ad: no picture cached");
            return;
        }
        AdTimeline::note("house ad: both kinds were tried already this run (lastattempt " + std::to_string(lastattempt) + ")");
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

std::string AdsMainManagerController::Get_Native_Priority(const std::string& tag) {
    try {
        Log::info("********************************** tag " + tag);
        // Tags must match exactly, "Panal" as spelled here; any other tag reads list 5. Only
        // position 0 is looked up, so there is no second choice, and an empty list returns
        // no_namefound, which the caller has to recognise.
        const int list = tag == "Splash" ? 6 : tag == "Panal" ? 7 : 5;
        std::string name = get_adnetworkname(list, 0);
        Log::info("**********************************" + name);
        return name;
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
        return "";
    }
}

// A handler's std::exception is logged here and does not reach the code that raised the event.
void AdsMainManagerController::raise_fullinster_crossbtn_Event() {
    guarded([&] {
        crossbtn.invoke(nullptr, nullptr);
    });
}
