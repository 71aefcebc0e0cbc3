/*
 * Runs a native ad panel from its start until it is disabled, passing its slot between a native
 * ad, an AdMob big banner and house content. Start asks the source that the tag's priority names;
 * the native way waits two seconds, locks the buttons of a panel placement and requests through a
 * waterfall of placement ids. A load fills the widgets and, after a cover delay, reports success,
 * while a final failure turns to the banner or the house content. fbFail and admobFail record
 * which side has failed, so that the two do not keep handing the slot back. native_ins points at
 * the panel started last, and IsPanelShowing tells waiting routines whether to go on.
 */
#include "promo/native_ad_panel.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "ads/ad_calling_helper.h"
#include "ads/ad_guards.h"
#include "ads/ad_peers.h"
#include "ads/ad_timeline.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/house_ads.h"
#include "ads/placement_waterfall.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "promo/full_inster_image_controller.h"
#include "sdk/ad_ids.h"
#include "sdk/marqel_ads.h"
#include "sdk/splash_screen.h"

using engine::Log;
using engine::SceneObject;
using ZebAdSdk::AdIDs;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::NString;
using ZebAdSdk::SplashScreen;

namespace {

// The child is looked up by this name, so the panel's object in the scene must have a child called
// exactly this for house content to appear.
constexpr const char* kHouseContent = "GifSplash";
// The splash timer is extended in the scene with this index alone. activeBuildIndex gives -1 when
// there is no scene, which does not match.
constexpr int kSplashBuildIndex = 1;

// The placement ids of a type's family, attempts 1 to 3 (custom, plain, all). The full-screen
// panel has only its one id, used at attempt 3.
struct IdFamily {
    // Pointers to the id settings rather than copies, so a request reads the value they hold at
    // that moment. Null means that the family has no id for that attempt.
    const NString* custom;
    const NString* plain;
    const NString* all;
};

// There is no default case, so compilers that check enum switches can point out a new type that
// lacks a family. The return after the switch covers values outside the enum.
IdFamily idFamily(NativeAdtype type) {
    switch (type) {
        case NativeAdtype::Simple:
        case NativeAdtype::Splashloading:
        case NativeAdtype::StartSplash:
            return {&AdIDs::FBNativeID_Custom, &AdIDs::FBNativeID, &AdIDs::FBNativeID_All};
        case NativeAdtype::Panel:
        case NativeAdtype::Exit:
            return {&AdIDs::FBNativeExitID_Custom, &AdIDs::FBNativeExitID, &AdIDs::FBNativeExitID_All};
        case NativeAdtype::Levelloading:
            return {&AdIDs::FBNativeLoadingID_Custom, &AdIDs::FBNativeLoadingID, &AdIDs::FBNativeLoadingID_All};
        case NativeAdtype::Success:
            return {&AdIDs::FBNativeSucessID_Custom, &AdIDs::FBNativeSucessID, &AdIDs::FBNativeSucessID_All};
        case NativeAdtype::Fail:
            return {&AdIDs::FBNativeFailID_Custom, &AdIDs::FBNativeFailID, &AdIDs::FBNativeFailID_All};
        case NativeAdtype::Pause:
            return {&AdIDs::FBNativePauseID_Custom, &AdIDs::FBNativePauseID, &AdIDs::FBNativePauseID_All};
        case NativeAdtype::FullScreen:
            return {nullptr, nullptr, &AdIDs::FBNativeFullScreenID};
    }
    return {nullptr, nullptr, nullptr};
}

// The switch that allows a request for the types that have one.
const bool* requestSwitch(NativeAdtype type) {
    // The types left to the default have cases of their own in requestForType. There a null counts
    // as not allowed, so a new type added without a switch goes straight to finalFailure.
    switch (type) {
        case NativeAdtype::StartSplash: return &MarqelAds::FBSplashFill;
        case NativeAdtype::Levelloading: return &MarqelAds::FBLevelFill;
        case NativeAdtype::Exit: return &MarqelAds::FBExitFill;
        case NativeAdtype::Success: return &MarqelAds::FBSucessFill;
        case NativeAdtype::Fail: return &MarqelAds::FBFailFill;
        case NativeAdtype::Pause: return &MarqelAds::FBPauseFill;
        default: return nullptr;
    }
}

// The AdMob big banner that can take a type's place: its switch, its unit id, and the line
// printed when a panel starts with it.
struct BigBanner {
    const bool* on;
    const NString* id;
    // Null when nothing is to be printed, as for StartSplash.
    const char* line;
};

// None for Simple, Splashloading, Panel and FullScreen, which have no banner to stand in for them.
std::optional<BigBanner> bigBannerOf(NativeAdtype type) {
    switch (type) {
        case NativeAdtype::Exit:
        case NativeAdtype::Success:
        case NativeAdtype::Fail:
        case NativeAdtype::Pause:
            return BigBanner{&MarqelAds::AdmobBigBannerPanel, &AdIDs::AdmobPanalBigBannerID, "Panel Banner"};
        case NativeAdtype::Levelloading:
            return BigBanner{&MarqelAds::AdmobBigBannerLoading, &AdIDs::AdmobLoadingBigBannerID, "Loading Banner"};
        case NativeAdtype::StartSplash:
            return BigBanner{&MarqelAds::AdmobBigBannerSplash, &AdIDs::AdmobBigBannerID, nullptr};
        default:
            return std::nullopt;
    }
}

void requestBigBanner(const BigBanner& banner) {
    AdPeers::admob()->request_Big_banner(banner.id->value_or(""));
}

// A decimal integer with optional sign and surrounding blanks; anything else (an empty text
// before any document was read included) throws.
int parseDecimal(const std::string& text) {
    // " +35 " gives 35, while "3.5", "3 5" and a lone "-" throw.
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) throw std::invalid_argument("empty click rate");
    const std::string t = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    const std::size_t digits = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    // The first test catches a sign with no digits after it, where the search for a wrong
    // character would find nothing to object to.
    if (digits == t.size() || t.find_first_not_of("0123456789", digits) != std::string::npos)
        throw std::invalid_argument("click rate \"" + text + "\" is not a decimal integer");
    return std::stoi(t);  // out_of_range beyond int
}

int activeBuildIndex() {
    const engine::Scene* scene = engine::Scenes::active();
    return scene ? scene->buildIndex() : -1;
}

void extendSplashTimer(float seconds) {
    // The splash screen is reached through the object tagged as main camera, so both the tag and
    // the component must be there; otherwise the timer keeps its time and an error is logged.
    SceneObject* camera = SceneObject::findWithTag("MainCamera");
    SplashScreen* splash = camera ? camera->getComponent<SplashScreen>() : nullptr;
    if (!splash) {
        Log::error("main camera or marqelal not found");
        return;
    }
    splash->setnextscentimer(seconds);
}

// Switches the widget's whole object, children included. A reference that is unset or whose widget
// is gone is skipped, so a panel may lack some of the widgets.
template <class T>
void setShown(const engine::Ref<T>& widget, bool shown) {
    if (T* w = widget.get()) w->object().setActive(shown);
}

void setShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.get()) o->setActive(shown);
}

void setText(const engine::Ref<engine::Text>& widget, const std::string& text) {
    if (engine::Text* w = widget.get()) w->text = text;
}

}  // namespace

// ---- start ----

// A big banner that fails takes the slot back for the last panel started: its house content when
// its own request failed already, else its native request (run on the banner's manager, the
// panel may be waiting).
NativeAdTest::NativeAdTest() {
    setTicks(0);
    // One shared handler that each new panel sets again. It captures nothing and looks up
    // native_ins when it fires, so it does not matter which panel set it last.
    HouseAds::bigBannerFailed = [](engine::Component& runner) {
        ifPresent(native_ins, [&](NativeAdTest& panel) {
            // Set before the native request starts: if that fails too, finalFailure sees the flag
            // and shows the house content instead of asking for the banner again.
            panel.admobFail = true;
            if (panel.fbFail) panel.showGif();
            else runner.startRoutine(panel.ReadyToNative());
        });
    };
}

void NativeAdTest::onStart() {
    // onEnable may have run Start already, when the panel was disabled and enabled again before
    // its first onStart. The flag keeps that from making a second request.
    if (!startedOnce_) Start();
}

void NativeAdTest::onEnable() {
    // `reload` is set by OnDisable, so the first enabling leaves the start to onStart and a later
    // one starts the panel afresh.
    if (!reload) return;
    Log::info("enable");
    Start();
}

namespace {
std::vector<engine::Ref<NativeAdTest>>& startedPanels() {
    // A static inside the function is built on first use, so the list exists by the time
    // kStartedPanelsAtStart takes it, whatever the order of initialisation between source files.
    static std::vector<engine::Ref<NativeAdTest>> panels;
    return panels;
}
const engine::KeepsInitialValues kStartedPanelsAtStart{startedPanels()};
}  // namespace

void NativeAdTest::addTimelineSurfaces(std::vector<AdTimeline::Surface>& out) {
    auto& panels = startedPanels();
    // Panels destroyed since the last call are dropped first; the loop below dereferences the
    // remaining references without a test.
    panels.erase(std::remove_if(panels.begin(), panels.end(), [](const engine::Ref<NativeAdTest>& p) { return !p; }),
                 panels.end());
    for (const auto& ref : panels) {
        const NativeAdTest& panel = *ref;
        if (!panel.object().activeInHierarchy()) continue;
        const SceneObject* gif = panel.object().findChild(kHouseContent);
        // The ad counts as up while its call to action is active in the hierarchy. When house
        // content is active as well, the surface is reported as Audience Network.
        const bool adUp = panel.callToActionButton && panel.callToActionButton->object().activeInHierarchy();
        const bool houseUp = gif && gif->activeInHierarchy();
        if (!adUp && !houseUp) continue;
        const auto* rt = panel.getComponent<engine::RectTransform>();
        out.push_back({"native panel", adUp ? "Audience Network" : "house", panel.object().path(),
                       rt ? rt->canvasRect() : engine::Rect{}, false});
    }
}

void NativeAdTest::Start() {
    // Set outside the guarded block, so a start that breaks off half way still counts as done for
    // onStart.
    startedOnce_ = true;
    guarded([this] {
        hideAdElements();
        admobFail = false;
        fbFail = false;
        // From here on a failing big banner hands its slot to this panel. That holds even when
        // native_Start is off and the panel asks for nothing itself.
        native_ins = this;
        if (!native_Start) return;
        auto& panels = startedPanels();
        // A panel that is enabled again runs through here again; without the search it would be
        // listed, and reported, twice.
        if (std::find(panels.begin(), panels.end(), engine::Ref<NativeAdTest>(this)) == panels.end())
            panels.emplace_back(this);
        const AdTimeline::Walk walk("native panel", object().tag().c_str(), AdTimeline::Expect::NativePanel);
        // Must be true before the source fills the panel, because readyToNative gives up after its
        // wait when it is false.
        IsPanelShowing = true;
        AdsMainManagerController& manager = *AdPeers::manager();
        const std::string first = manager.Get_Native_Priority(object().tag());
        NativeAdSource* source = manager.sources.native(first);
        AdTimeline::ask(first.empty() ? "(none)" : first, false,
                        source ? "asked first (native priority)" : "passed over: no native ad for this name");
        // Without a source nothing is requested, and the panel stays with its ad elements hidden.
        if (source) source->fill(*this);
    });
}

void NativeAdTest::fillWithBigBanner() {
    // Gives back buttons that an earlier native request of this panel may still hold, since the
    // banner way does not start the routine that unlocks them.
    if (MarqelAds::FBBtnInteractableFill && is_curr_panel) unlockButtons();
    hideAdElements();
    if (!MarqelAds::AdmobBigBanner) {
        startRoutine(ReadyToNative());
        return;
    }
    const std::optional<BigBanner> banner = bigBannerOf(nativetype);
    if (!banner) return;
    if (*banner->on) {
        if (banner->line) Log::info(banner->line);
        requestBigBanner(*banner);
    } else {
        startRoutine(ReadyToNative());
    }
}

void NativeAdTest::fillWithNativeAd() { startRoutine(ReadyToNative()); }

// The routine gets a reference, not `this`, because the banner failure handler runs it on another
// component, where it can outlive the panel.
engine::Routine NativeAdTest::ReadyToNative() { return readyToNative(engine::Ref<NativeAdTest>(this)); }

engine::Routine NativeAdTest::readyToNative(engine::Ref<NativeAdTest> panel) {
    Log::info("ReadyToNative");
    co_await engine::WaitRealSeconds(2.0f);
    // Resolved after the wait, as the panel may have been destroyed or disabled during those two
    // seconds.
    NativeAdTest* live = panel.get();
    if (!live || !IsPanelShowing) co_return;
    if (FullInster_ImageController::HomeadIsShowing) {
        nativeShowing = true;  // the house ad asks again when it goes
        co_return;
    }
    Log::info("showfbNative");
    live->showfbNative();
}

// ---- request ----

void NativeAdTest::showfbNative() {
    guarded([this] {
        AdsManagerMainMenu::IsBigBannerShowing = false;
        // Comes before the lock: a click rate that does not parse throws here, and then neither
        // the lock nor the request is reached.
        drawCallToActionClickable();
        holdPanelButtons();
        hideAdElements();
        requestForType();
    });
}

// The tag's click rate decides, by a draw, whether the next native ad's call to action takes taps.
void NativeAdTest::drawCallToActionClickable() {
    // A tag other than these three keeps the rate that temp_clickrate held before.
    const std::string& tag = object().tag();
    if (tag == "Loading") temp_clickrate = parseDecimal(MarqelAds::FBClickFillAdjustLoading);
    else if (tag == "Splash") temp_clickrate = parseDecimal(MarqelAds::FBClickFillAdjustSplash);
    else if (tag == "Panal") temp_clickrate = parseDecimal(MarqelAds::FBClickFillAdjustPanal);
    Log::info(" +++++++++++++++++++  temp_clickrate " + std::to_string(temp_clickrate));
    // r in 0..10: a rate of p % makes the call to action clickable with chance (p / 10 + 1) / 11.
    const int r = engine::Random::range(0, 11);
    // A rate of 35 passes for r = 0 to 3, as 30 <= 35 < 40, which is 4 of 11 draws; a rate of 100
    // passes for all 11. A rate of 0 or less makes no decision and leaves FBClickFill, which the
    // panels share, as it was.
    if (temp_clickrate > 0) MarqelAds::FBClickFill = temp_clickrate >= r * 10;
}

// A panel placement locks its buttons while its ad comes.
void NativeAdTest::holdPanelButtons() {
    if (isPanelPlacement()) {
        is_curr_panel = true;
        AdCallingHelper::PanelActivate = true;
    }
    if (MarqelAds::FBBtnInteractableFill && is_curr_panel) {
        lockButtons();
        // Ends the lock even if the ad neither loads nor fails. A success starts a shorter run of
        // the same routine, and finalFailure unlocks at once.
        startRoutine(CallOnBtnInteracableRoutine(kLockSeconds));
    }
}

void NativeAdTest::requestForType() {
    switch (nativetype) {
        case NativeAdtype::Simple:
        case NativeAdtype::FullScreen:
            // check1 and check2 hold the place in the waterfall. Both true starts at the last
            // attempt, the one place where FullScreen has an id; both false, as below, starts at
            // the first.
            check1 = check2 = true;
            LoadAd();
            break;
        case NativeAdtype::Splashloading:
            if (!MarqelAds::FBloadingFill) {
                finalFailure();
                break;
            }
            // This type sends no native request. With its fill switch on it shows the house
            // content, and on the right side of the splash scene it asks for 5 more seconds to do
            // so.
            if (activeBuildIndex() == kSplashBuildIndex && Adplace == Adplacementtype::SplashRight) extendSplashTimer(5);
            if (SceneObject* gif = object().findChild(kHouseContent)) {
                hideAdElements();
                gif->setActive(true);
            }
            break;
        case NativeAdtype::Panel:
            // With the fill off this type goes directly to house content, without the banner
            // attempt that finalFailure would make.
            if (!MarqelAds::FBpanelFill) {
                hideAdElements();
                if (SceneObject* gif = object().findChild(kHouseContent)) gif->setActive(true);
                break;
            }
            check1 = check2 = false;
            LoadAd();
            break;
        default:
            if (const bool* allowed = requestSwitch(nativetype); allowed && *allowed) {
                check1 = check2 = false;
                LoadAd();
            } else {
                finalFailure();
            }
            break;
    }
}

void NativeAdTest::LoadAd() {
    guarded([this] {
        const IdFamily family = idFamily(nativetype);
        const NString* id = waterfallId(check1, check2, family.custom, family.plain, family.all);
        // When the waterfall gives no id, nativeID keeps the one from the attempt before. An id
        // that is there but unset is requested as an empty text.
        if (id) nativeID = id->value_or("");
        Log::info("FBID +++++++++++++++++++  nativeID " + nativeID);
        // The previous request's ad goes with the old object.
        nativeAd = std::make_shared<FbNativeAd>(nativeID);
        nativeAd->registerGameObjectForInteraction(object());
        // The callbacks hold a reference instead of `this`, because the answer can come after the
        // panel is gone; get() then gives null and the answer is dropped.
        const engine::Ref<NativeAdTest> self(this);
        nativeAd->onLoaded = [self] {
            if (NativeAdTest* panel = self.get()) panel->onNativeLoaded();
        };
        nativeAd->onFailed = [self](const std::string& error) {
            NativeAdTest* panel = self.get();
            if (!panel) return;
            Log::info("Native ad failed to load with error: " + error);
            panel->event_failnativeAD();
        };
        nativeAd->onImpression = [] {};
        nativeAd->onClicked = [] {};
        // Comes last, so the handlers are in place however soon the answer arrives.
        nativeAd->loadAd();
    });
}

void NativeAdTest::onNativeLoaded() {
    guarded([this] {
        // OnDisable drops the ad, so a late answer may find none.
        if (!nativeAd) return;
        SceneObject* cta = callToActionButton ? &callToActionButton->object() : nullptr;
        // Without the click fill the icon takes the call to action's place and the button itself
        // is not part of the ad.
        if (MarqelAds::FBClickFill) nativeAd->registerGameObjectsForInteraction(mediaView.get(), cta, iconImage.get());
        else nativeAd->registerGameObjectsForInteraction(mediaView.get(), iconImage.get(), nullptr);
        NativeLoaded = true;
        nativeAd->fbAd_isload = true;
        Log::info("---Images loaded.");
        // Restarts the cover delay's count, or a second ad would begin with the steps counted for
        // the first.
        count_coverdelaytime = 0;
        if (activeBuildIndex() == kSplashBuildIndex && Adplace == Adplacementtype::SplashLeft) extendSplashTimer(8);
        showAdElements();
        if (platform::AudienceNetworkAdChoices* choices = adChoices.get()) choices->setAd(nativeAd);
        setText(advertiserName, nativeAd->advertiserName());
        // Uses the same name as the text above, so the icon tile shows something even without an
        // icon picture.
        showIconInitial(nativeAd->advertiserName());
        setText(socialContext, nativeAd->socialContext());
        setText(body, nativeAd->body());
        setText(sponsored, nativeAd->sponsoredTranslation());
        if (engine::Button* button = callToActionButton.get())
            if (engine::Text* caption = button->captionText()) caption->text = nativeAd->callToAction();
        is_nativeadload();
    });
}

void NativeAdTest::event_failnativeAD() {
    guarded([this] {
        // advanceWaterfall moves check1 and check2 on and tells whether an attempt is left; LoadAd
        // then picks the id for the new place.
        if (advanceWaterfall(check1, check2)) LoadAd();
        else finalFailure();
    });
}

void NativeAdTest::finalFailure() {
    if (MarqelAds::FBBtnInteractableFill && is_curr_panel) unlockButtons();
    hideAdElements();
    // Set before the banner is requested: should the banner fail as well, its handler sees this
    // flag and shows the house content instead of starting another native request.
    fbFail = true;
    // A banner that has failed since Start, or is switched off altogether, is not asked for, and
    // the house content takes the slot.
    if (admobFail || !MarqelAds::AdmobBigBanner) {
        showGif();
        return;
    }
    const std::optional<BigBanner> banner = bigBannerOf(nativetype);
    if (!banner) return;
    if (*banner->on) requestBigBanner(*banner);
    else showGif();
}

// ---- cover delay and success ----

bool NativeAdTest::coverDelayed() const {
    // The three cases have separate switches: the left splash placement, a panel that holds the
    // buttons, and the left loading placement.
    return (Adplace == Adplacementtype::SplashLeft && MarqelAds::FBDelayFill) ||
           (MarqelAds::FBDelayPanelFill && is_curr_panel) ||
           (MarqelAds::FBDelayLoadingFill && Adplace == Adplacementtype::LoadingLeft);
}

void NativeAdTest::is_nativeadload() {
    guarded([this] { startRoutine(coverDelay()); });
}

engine::Routine NativeAdTest::coverDelay() {
    for (;;) {
        // With a delay the routine waits 12 steps of 0.3 s, at least 3.6 s, even though the ad is
        // loaded. Without one it ends on the first pass, since onNativeLoaded has set fbAd_isload;
        // if the ad is missing by then, it ends after 15 steps, about 4.5 s.
        const bool over = coverDelayed() ? count_coverdelaytime >= 12
                                         : (nativeAd && nativeAd->fbAd_isload) || count_coverdelaytime > 14;
        if (over) {
            event_sucessnativeAD();
            co_return;
        }
        ++count_coverdelaytime;
        co_await engine::WaitRealSeconds(0.3f);
    }
}

void NativeAdTest::event_sucessnativeAD() {
    guarded([this] {
        if (activeBuildIndex() == kSplashBuildIndex && Adplace == Adplacementtype::SplashLeft) {
            extendSplashTimer(8);
        } else {
            AdsMainManagerController& manager = *AdPeers::manager();
            // Marks that a native ad has the slot; showGif and OnDisable clear it again. On the
            // left splash placement the banner is left alone and the splash timer extended
            // instead.
            manager.is_nativebanercheck = true;
            manager.hide_Banner();
            manager.hide_Banner();
        }
        showAdElements();
        // Replaces the long lock with a short countdown now that the ad is up: 4 s when panels
        // have a cover delay, else 2 s.
        if (is_curr_panel) startRoutine(CallOnBtnInteracableRoutine(MarqelAds::FBDelayPanelFill ? 4.0f : 2.0f));
    });
}

// ---- buttons ----

// The locked buttons count down to this routine's end when it comes before the lock's own.
engine::Routine NativeAdTest::CallOnBtnInteracableRoutine(float seconds) {
    // Locks the held buttons anew, so that the seconds they show match the end of this run.
    for (const engine::Ref<engine::Button>& ref : btn_Array)
        if (engine::Button* button = ref.get()) button->lockFor(seconds);
    co_await engine::WaitRealSeconds(seconds);
    // Two of these routines can be under way, one from the request and one from the success. The
    // first to finish empties btn_Array, and the later one finds nothing left to unlock.
    if (MarqelAds::FBBtnInteractableFill && is_curr_panel) unlockButtons();
}

// The lock is the buttons' own timed lock: they look locked with the seconds left, and a tap
// made meanwhile is made when it ends. Buttons a screen had switched off, or that another panel
// holds already, are left alone, so every lock is ended by the panel that made it.
void NativeAdTest::lockButtons() {
    // Goes through the loaded scenes, not just the panel's own, because the buttons around a panel
    // may belong to another scene.
    for (engine::Scene* scene : engine::Scenes::loaded())
        for (SceneObject* root : scene->rootObjects())
            for (engine::Button* button : root->getComponentsInChildren<engine::Button>()) {
                // This also keeps a button that this panel has already locked from entering
                // btn_Array twice.
                if (!button->interactable || button->locked()) continue;
                button->lockFor(kLockSeconds);
                btn_Array.emplace_back(button);
            }
}

void NativeAdTest::unlockButtons() {
    for (const engine::Ref<engine::Button>& ref : btn_Array)
        if (engine::Button* button = ref.get()) button->unlock();
    // With the list empty a further call does nothing, so the failure, timeout and disable paths
    // may each call this without checking the others.
    btn_Array.clear();
}

bool NativeAdTest::isPanelPlacement() const {
    // Relies on the order of the enum: a value added between Pause and TimeUp becomes a panel
    // placement and locks buttons.
    const int place = static_cast<int>(Adplace);
    return place >= static_cast<int>(Adplacementtype::Pause) && place <= static_cast<int>(Adplacementtype::TimeUp);
}

// ---- what the panel shows ----

void NativeAdTest::showGif() {
    guarded([this] {
        AdsManagerMainMenu::IsBigBannerShowing = false;
        ifPresent(AdsMainManagerController::instance, [](AdsMainManagerController& m) { m.is_nativebanercheck = false; });
        // The ad elements are not hidden here; finalFailure has done that before either way into
        // this method.
        if (SceneObject* gif = object().findChild(kHouseContent)) {
            Log::info("**** showGif ***");
            gif->setActive(true);
        }
    });
}

// The icon area's own tile, when the panel has one: the advertiser's initial, like a store icon.
void NativeAdTest::showIconInitial(const std::string& advertiser) {
    if (engine::SceneObject* icon = iconImage.get())
        if (auto* initial = icon->getComponentInChildren<engine::Text>(true)) initial->text = advertiser.substr(0, 1);
}

// The panel's own object stays active and just its background turns transparent, because the house
// content is a child of it and could not show under an inactive parent. The media view is not
// switched here.
void NativeAdTest::hideAdElements() {
    guarded([this] {
        setShown(iconImage, false);
        setShown(adChoices, false);
        setShown(sponsored, false);
        setShown(advertiserName, false);
        setShown(body, false);
        setShown(socialContext, false);
        setShown(callToActionButton, false);
        if (auto* background = getComponent<engine::Image>()) background->color = engine::Color{0, 0, 0, 0};
    });
}

void NativeAdTest::showAdElements() {
    guarded([this] {
        setShown(iconImage, true);
        setShown(adChoices, true);
        setShown(socialContext, true);
        setShown(sponsored, true);
        setShown(advertiserName, true);
        setShown(body, true);
        setShown(callToActionButton, true);
        // Out of 255: the full-screen placement gets a nearly solid background, 250 / 255 = 0.98,
        // and the others a see-through one, 150 / 255 = 0.59.
        const float alpha = Adplace == Adplacementtype::FullScreen ? 250 : 150;
        if (auto* background = getComponent<engine::Image>())
            background->color = engine::Color{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, alpha / 255.0f};
    });
}

// ---- close ----

void NativeAdTest::OnDisable() {
    guarded([this] {
        // stopAllRoutines does not reach a readyToNative run that was started on the banner's
        // manager; this flag makes that one stop after its wait.
        IsPanelShowing = false;
        stopAllRoutines();
        ifPresent(AdsMainManagerController::instance, [](AdsMainManagerController& m) { m.is_nativebanercheck = false; });
        reload = true;
        // The unlock routine stops with the panel: without this the screen's buttons stayed dead.
        unlockButtons();
        // Otherwise the old house content would be up at once when the panel is enabled again,
        // before a new request has been decided.
        if (SceneObject* gif = object().findChild(kHouseContent)) gif->setActive(false);
        if (nativeAd) {
            // The ad-choices widget was handed the same shared pointer, so reset() alone might not
            // end the ad; dispose() releases it explicitly first.
            nativeAd->dispose();
            nativeAd.reset();
        }
    });
}

void NativeAdTest::onDestroy() {
    // Does nothing when OnDisable has already released the ad, and covers a destruction in which
    // it has not.
    if (nativeAd) {
        nativeAd->dispose();
        nativeAd.reset();
    }
}

// ---- authored UI events ----

void NativeAdTest::on_smartbanner() {
    guarded([] { AdPeers::admob()->request_smart_banner(); });
}

// The scene is loaded by name, so renaming it means changing this text too.
void NativeAdTest::NextScene() { engine::Scenes::load("RewardedVideoAdScene"); }
