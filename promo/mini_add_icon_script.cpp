#include "promo/mini_add_icon_script.h"

#include <algorithm>

#include "ads/ad_guards.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "sdk/a_game_utils.h"
#include "promo/picture_cache.h"
#include "promo/promo_icon_kind.h"
#include "sdk/marqel_ads.h"

using engine::Log;
using ZebAdSdk::AGameUtils;
using ZebAdSdk::MarqelAds;

namespace {

constexpr float kNextIconDelay = 2;   // real seconds from the first icon to loading the next
constexpr float kFirstSlideDelay = 4;  // real seconds from the first icon to its slide
constexpr float kCrossHideSeconds = 11;
constexpr int kSameAppDraws = 12;  // draws of the app on show before it is accepted anyway

// Without cross-promotion, or on Android with every promoted app installed, there is nothing to show.
bool promotionOff() { return !MarqelAds::isBackFilledEnabled || (engine::Application::isAndroid() && MarqelAds::arlist.empty()); }

}  // namespace

// Takes the file name without its extension: an address ending in "/com.foo.bar.png" gives
// "com.foo.bar", cutting at the last dot only. Text lacking a slash or a dot is taken to be a
// package id already and returned whole.
std::string MiniADdIcon_script::packageIdOf(const std::string& address) {
    if (address.find('/') == std::string::npos || address.find('.') == std::string::npos) return address;
    std::string name = address.substr(address.rfind('/') + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// ---- lifecycle ----

void MiniADdIcon_script::onStart() {
    guarded([this] {
        kind_ = &promoIconKindOf(object());
        checktransition = false;
        recursivecalls = 0;
        if (object().childCount() == 0) {
            switchadicon = false;
        } else {
            child = object().child(0);
            startMarker = kind_->position(object());
            endMarker = {-kind_->width(object()), startMarker.y, startMarker.z};
        }
        checkurl = false;
        checkshowadd = true;
        miniicon_url.clear();
        url.clear();
        tempaddpackage.clear();
        switchtempaddpackage.clear();
        // Nothing shows until a picture has loaded.
        kind_->hidePicture(object());
        checkshowadd = kind_->showsPictures;
        if (promotionOff()) hideIcon();
    });
}

void MiniADdIcon_script::onEnable() {
    guarded([this] {
        if (promotionOff()) {
            hideIcon();
            return;
        }
        if (!checkurl) return;
        if (isNicon) {
            switchicontransitionmanager();
            return;
        }
        // Back from hiding with no next icon waiting: start over with a new first icon.
        kind_->hidePicture(object());
        checkurl = false;
        tempurl.clear();
    });
}

void MiniADdIcon_script::onGui() {
    guarded([this] {
        // Two steps over two passes: the first fills tempurl, the next uses it and sets checkurl.
        // If no address is found, tempurl stays empty and the draw is repeated on the following
        // pass.
        if (!checkurl) {
            if (tempurl.empty()) drawFirstIcon();
            else takeUpFirstIcon();
        }
        if (checktransition) do_transition();
    });
}

// ---- buttons ----

void MiniADdIcon_script::OnMiniaddicon() {
    guarded([this] { engine::Application::openURL(miniicon_url); });
}

void MiniADdIcon_script::OnCrossbtn() {
    guarded([this] {
        // A press while already hidden is ignored, so no second timer is queued.
        if (!object().activeSelf()) return;
        object().setActive(false);
        invoke(kCrossHideSeconds, [this] { object().setActive(true); });
    });
}

// ---- the first icon ----

std::string MiniADdIcon_script::drawAddress() {
    // Empty entries are drawn again, which keeps the choice uniform among the filled ones; a long
    // run of empty draws settles on the first filled entry rather than spinning.
    constexpr int kDraws = 64;
    if (engine::Application::isAndroid()) {
        const auto& list = MarqelAds::arlist;
        // Finding a filled entry first proves there is one, so the draws below end in a result
        // even if all 64 hit empty entries.
        const auto filled = std::find_if(list.begin(), list.end(), [](const std::string& a) { return !a.empty(); });
        if (filled == list.end()) return {};
        for (int i = 0; i < kDraws; ++i) {
            const std::string& address = list[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(list.size())))];
            if (!address.empty()) return address;
        }
        return *filled;
    }
    const auto& slots = MarqelAds::arrpackages;
    const auto drawable = slots.begin() + 9;  // the draw never offers the last slot
    const auto filled = std::find_if(slots.begin(), drawable, [](const ZebAdSdk::NString& a) { return a && !a->empty(); });
    if (filled == drawable) return {};
    for (int i = 0; i < kDraws; ++i) {
        const ZebAdSdk::NString address = MarqelAds::getaddsurlpackage();
        if (address && !address->empty()) return *address;
    }
    // The first star reads the iterator, the second the optional string, which the search has
    // shown to be set.
    return **filled;
}

void MiniADdIcon_script::drawFirstIcon() {
    if (engine::Application::isAndroid()) Log::info("Count-" + std::to_string(MarqelAds::arlist.size()));
    std::string address = drawAddress();
    if (address.empty()) return;
    tempurl = std::move(address);
    if (switchadicon && MarqelAds::isBackFilledEnabled) startRotationTimers();
}

// The first timer loads the next icon and the second asks for the slide. If the load outlasts the
// two seconds between them, the request is remembered and carried out when the picture arrives.
void MiniADdIcon_script::startRotationTimers() {
    invokeRealtime(kNextIconDelay, [this] { guarded([this] { ManageswitchController(); }); });
    invokeRealtime(kFirstSlideDelay, [this] { guarded([this] { switchicontransitionmanager(); }); });
}

void MiniADdIcon_script::takeUpFirstIcon() {
    url = tempurl;
    tempaddpackage = packageIdOf(url);
    // Set before the load starts, so further onGui passes do not take up the same icon again.
    checkurl = true;
    miniicon_url = AGameUtils::storeDetailsAddress(tempaddpackage);
    if (checkshowadd && MarqelAds::isBackFilledEnabled) {
        startRoutine(loadFirstIcon(url, tempaddpackage));
    } else if (MarqelAds::isBackFilledEnabled) {
        Log::info("this run2");
        startRoutine(loadIconToCacheOnly(url, tempaddpackage));
    } else {
        Log::info("this run");
        hideIcon();
    }
}

engine::Routine MiniADdIcon_script::loadFirstIcon(std::string address, std::string package) {
    auto picture = std::make_shared<PictureCache::Result>();
    engine::Routine fetching = PictureCache::fetch(address, package, "", true, picture);
    co_await std::move(fetching);
    if (!picture->ok) {
        Log::warning("Promoted-app icon not shown: " + picture->problem);
        Log::info("this run");
        hideIcon();
        co_return;
    }
    // A slow first picture must not cover an icon that has already moved on to another app.
    if (package != tempaddpackage) co_return;
    tempaddsprite = wholePromoSprite(picture->texture);
    kind_->showPicture(object(), picture->texture, tempaddsprite, quadmesh);
}

engine::Routine MiniADdIcon_script::loadIconToCacheOnly(std::string address, std::string package) {
    auto picture = std::make_shared<PictureCache::Result>();
    engine::Routine fetching = PictureCache::fetch(address, package, "", false, picture);
    co_await std::move(fetching);
    if (picture->ok) co_return;
    if (picture->downloadFailed) Log::info("Internet not connected-- couldnot find icon");
    else Log::warning("Promoted-app icon not cached: " + picture->problem);
}

// ---- rotation ----

void MiniADdIcon_script::ManageswitchController() {
    // A hidden icon draws afresh when it is shown again.
    if (!object().activeInHierarchy()) return;
    // A next icon that is ready must be shown before another is loaded, or it would be overwritten
    // in the child.
    if (isNicon || !switchadicon) return;
    // One next icon loads at a time, so the picture and the package id on show always agree.
    if (nextLoad_.valid() && !nextLoad_.done()) return;
    if (!drawNextIcon()) return;
    nextLoad_ = startRoutine(loadNextIcon());
}

// Draws until the app differs from the one on show. With a single promoted app that cannot happen,
// so the 13th draw is accepted as it is (recursivecalls 13 > 12) and the loop ends. On success
// switchurl and switchtempaddpackage describe the next icon for loadNextIcon.
bool MiniADdIcon_script::drawNextIcon() {
    while (!isNicon && switchadicon) {
        const std::string address = drawAddress();
        if (address.empty()) return false;
        switchurl = address;
        ++recursivecalls;
        const std::string package = packageIdOf(address);
        if (package != tempaddpackage || recursivecalls > kSameAppDraws) {
            recursivecalls = 0;
            switchtempaddpackage = package;
            return true;
        }
    }
    return false;
}

engine::Routine MiniADdIcon_script::loadNextIcon() {
    for (;;) {
        auto picture = std::make_shared<PictureCache::Result>();
        engine::Routine fetching = PictureCache::fetch(switchurl, switchtempaddpackage, "", true, picture);
        co_await std::move(fetching);
        if (picture->ok) {
            switchtempaddsprite = kind_->showNextPicture(child.get(), picture->texture);
            isNicon = true;
            if (isTransicon) switchicontransitionmanager();
            co_return;
        }
        // Offline, every app is tried in turn until one is cached or reachable; the icon on show
        // stays meanwhile. A failed download is expected then and not worth a line each time.
        if (!picture->downloadFailed) Log::warning("Promoted-app icon skipped: " + picture->problem);
        co_await engine::NextFrame{};
        if (!drawNextIcon()) co_return;
    }
}

void MiniADdIcon_script::switchicontransitionmanager() {
    if (!switchadicon) return;
    if (isNicon) {
        // Hands the motion over to onGui, which calls do_transition until it clears the flag.
        checktransition = true;
        startTime = engine::Time::unscaledTime();
        isTransicon = false;
        journeyLength = engine::distance(startMarker, endMarker);
    } else {
        isTransicon = true;  // slides as soon as the next icon has loaded
    }
}

void MiniADdIcon_script::do_transition() {
    const double elapsed = engine::Time::unscaledTime() - startTime;
    // A zero-width icon has nowhere to slide: it changes at once.
    const float f = journeyLength > 0 ? static_cast<float>(elapsed * speed / journeyLength) : 2.0f;
    kind_->place(object(), engine::lerp(startMarker, endMarker, std::clamp(f, 0.0f, 1.0f)));
    if (f <= 1) return;
    checktransition = false;
    kind_->place(object(), startMarker);
    kind_->takeChildPicture(object(), child.get());
    tempaddsprite = switchtempaddsprite;
    rearrangethings();
}

void MiniADdIcon_script::rearrangethings() {
    // This and clearing isNicon must come before ManageswitchController, which compares new draws
    // with tempaddpackage and does nothing while isNicon is set.
    tempaddpackage = switchtempaddpackage;
    miniicon_url = AGameUtils::storeDetailsAddress(tempaddpackage);
    isNicon = false;
    if (MarqelAds::isBackFilledEnabled) {
        // An app's time on show grows with its number of entries: three addresses containing its
        // id make the timer 6 s.
        int count = 0;
        if (engine::Application::isAndroid()) {
            for (const std::string& address : MarqelAds::arlist)
                if (address.find(switchtempaddpackage) != std::string::npos) ++count;
        } else {
            for (const ZebAdSdk::NString& slot : MarqelAds::arrpackages)
                if (slot && slot->find(switchtempaddpackage) != std::string::npos) ++count;
        }
        invokeRealtime(2.0f * static_cast<float>(count), [this] { guarded([this] { switchicontransitionmanager(); }); });
    }
    // Loading runs alongside the timer, giving the next icon the display time of this one to
    // arrive.
    ManageswitchController();
}

// ---- hiding ----

void MiniADdIcon_script::hideIcon() { object().setActive(false); }
