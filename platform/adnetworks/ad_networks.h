#pragma once
// The shared core of the three emulated ad networks (Audience Network, AdMob, Unity Ads): what a
// load answers and when, the full-screen ad, and the banners on screen.
//
// Loads. Every load is answered on the main thread, from a per-frame runner, after the network's
// load time in real (unscaled) time: filled, or failed with an error text. What a network answers
// is its fill rule: the player setting "ad_fill" lists the networks that fill ("all", the default;
// "none"; or names from "admob", "fb", "unityad" separated by commas), "ad_load_seconds" sets the
// load time (default 0.5). With the network unreachable every load fails with "Network Error".
// Tests set rules directly. A fill script (the setting "ad_fill_script" names its file, see
// ad_fill_script.h) goes further: per network and format, a sequence of answers consumed load by
// load, the last one repeating; where it has a sequence, the sequence decides.
//
// Full-screen ads. One at a time, on an overlay above every scene ("AdNetworks/FullScreen"): the
// network's name, the format and the unit id, and one button. An interstitial's button is
// "Close ad". A rewarded video counts down kRewardedSeconds of real time with a "Skip" button,
// which then becomes "Close": closing after the count-down is a completed video. The player
// setting "ad_auto_close_seconds" (default 0: never) closes a full-screen ad by itself that long
// after the count-down, or after it was shown, for unattended runs.
//
// Banners. Rectangles with the network's name on an overlay canvas below the full-screen ad,
// placed by an anchor corner in canvas units; hidden, shown and destroyed by their owner.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/process_state.h"
#include "engine/image/texture.h"

namespace engine {
class SceneObject;
}

namespace platform {

enum class AdNetwork { AudienceNetwork, AdMob, UnityAds };
enum class AdFormat { Interstitial, RewardedVideo, Banner, Native, BigBanner };

// "Audience Network", "AdMob", "Unity Ads" / "interstitial", "rewarded video", "banner", "native",
// "big banner".
const char* adNetworkName(AdNetwork network);
const char* adFormatName(AdFormat format);

struct AdFillRule {
    bool fill = true;
    std::string error = "No fill";  // the failure text when it does not fill
    double loadSeconds = 0.5;       // real time from the load to its answer
    bool showRefused = false;       // it fills, but the network refuses the first show of that ad
};

// What happened to a full-screen ad, reported when it leaves the screen.
enum class FullScreenOutcome {
    Closed,     // an interstitial closed
    Completed,  // a rewarded video watched to the end and closed
    Skipped,    // a rewarded video closed before the end
};

// Where a banner sits: the canvas point its `anchor` corner is pinned to, in canvas units from
// the bottom-left corner of the 1280 x 720 reference canvas.
struct BannerPlacement {
    engine::Vec2 anchor{0.5f, 0};  // 0..1 each way, also the banner's own pivot
    engine::Vec2 size{1280, 100};
    AdFormat format = AdFormat::Banner;  // Banner or BigBanner
};

// What the networks put on screen, for the ad timeline and the state dump.
struct FullScreenInfo {
    AdNetwork network = AdNetwork::AdMob;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
};
struct BannerInfo {
    AdNetwork network = AdNetwork::AdMob;
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    std::string path;  // its object's path
    engine::Rect rect;  // canvas units, origin bottom-left
};

// What the networks report as it happens (main thread): a show refused, a full-screen ad gone.
struct AdNetworkEvent {
    enum class Kind { ShowRefused, FullScreenGone };
    Kind kind;
    AdNetwork network;
    AdFormat format;
    FullScreenOutcome outcome = FullScreenOutcome::Closed;  // FullScreenGone
    bool closedByItself = false;                            // FullScreenGone: ad_auto_close_seconds
    std::string refusedBecause = "another full-screen ad is up";  // ShowRefused
};

class AdNetworks {
public:
    using Ticket = std::uint64_t;
    using LoadDone = std::function<void(const std::string& error)>;  // "" = filled

    static void setRule(AdNetwork network, const AdFillRule& rule);
    // Answers for the next loads of one network and format, in order; the last repeats. An empty
    // list removes the sequence (the network's rule answers again).
    static void setScript(AdNetwork network, AdFormat format, std::vector<AdFillRule> answers);
    static AdFillRule rule(AdNetwork network);
    // Rules from the player settings described above (also run on first use).
    static void configureFromSettings();

    // Answers `done` on a later frame; never from inside this call. 0 when nothing was scheduled.
    static Ticket load(AdNetwork network, AdFormat format, const std::string& unitId, LoadDone done);
    // Runs `task` on a later frame, with the answers, once `seconds` of real time have passed
    // (for answers that are not loads).
    static void later(std::function<void()> task, double seconds = 0);
    // The answer of `ticket` is dropped (an ad object was disposed before its load came back).
    static void cancel(Ticket ticket);
    static int pendingLoads();

    // Every load asked for, in order, for tests and the state dump.
    struct LoadRecord {
        AdNetwork network;
        AdFormat format;
        std::string unitId;
    };
    static const std::vector<LoadRecord>& loads();
    static void clearLoads();

    // Puts a full-screen ad on screen; false (and nothing shown) while another one is up.
    // `onClick` runs when the ad's body is tapped, `onGone` once when it leaves the screen.
    static bool showFullScreen(AdNetwork network, AdFormat format, const std::string& unitId,
                               std::function<void()> onClick, std::function<void(FullScreenOutcome)> onGone);
    static bool fullScreenShowing();
    static std::optional<FullScreenInfo> fullScreen();
    static std::vector<BannerInfo> shownBanners();
    // Every load's answer as it is decided, then what the networks report (see AdNetworkEvent).
    static inline std::function<void(const AdNetworkEvent&)> observer;
    static inline const engine::KeepsInitialValues initialValues_{observer};
    static void report(const AdNetworkEvent& event);
    // What the overlay's button does now ("Close ad", "Skip" or "Close"); tests call it directly.
    static void closeFullScreen();
    // The rewarded count-down is over (the overlay's timer; tests may skip the wait).
    static void finishCountdown();

    // A banner rectangle (hidden until shown), labelled with the network and unit id; `onClick`
    // runs when it is tapped. Returns its object; destroyBanner removes it.
    static engine::SceneObject* createBanner(AdNetwork network, const std::string& unitId,
                                             const BannerPlacement& placement, std::function<void()> onClick);
    static void setBannerVisible(engine::SceneObject* banner, bool visible);
    static void destroyBanner(engine::SceneObject* banner);
    // Banners now on screen, for tests and the window.
    static int visibleBanners();

    // The player setting "ad_auto_close_seconds" (0: never); house ads and the popup honour it too.
    static double autoCloseSeconds();

    static constexpr double kRewardedSeconds = 5.0;
    static constexpr int kFullScreenSortingOrder = 31000;  // above the loading screen
    static constexpr int kBannerSortingOrder = 29000;
};

}  // namespace platform
