/*
 * Runs the splash as a state machine polled once a frame. onCreate prepares the document path,
 * onStart starts the reader, the loading words, the picture and the connection probe, and update
 * asks the phase table for the next step, which follow carries out. Fetch results come back
 * through the two NetworkCall methods into MarqelAds, whose counter and addresses the next view
 * picks up. Ad start-up can be reached from several steps, so the fourthcheck flag limits it to
 * one run each time it is armed. The safety timer counts scaled time, so freezing the time scale
 * also holds the splash open.
 */
#include "startup/marqellocal.h"

#include <exception>

#include "ads/ad_guards.h"
#include "ads/ad_pacing.h"
#include "ads/ad_timeline.h"
#include "ads/ads_fb_interstitial_controller.h"
#include "ads/ads_main_manager_controller.h"
#include "ads/ads_manager_main_menu.h"
#include "ads/full_screen_gate.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "engine/io/prefs.h"
#include "engine/net/web_request.h"
#include "platform/analytics/facebook_sdk.h"
#include "platform/analytics/flurry.h"
#include "promo/full_inster_image_controller.h"
#include "promo/full_inster_image_saver.h"
#include "promo/icon_cache.h"
#include "promo/native_ad_panel.h"
#include "promo/popup_view.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/local_config_reader.h"
#include "sdk/marqel_ads.h"
#include "sdk/network_handler.h"
#include "sdk/pref_keys.h"
#include "startup/privacy_text_getter.h"
#include "startup/streaming_file.h"

using engine::Log;
using ZebAdSdk::AGameUtils;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::XML;

namespace {

// Longest the splash interstitial waits for its networks' first loads, in real seconds.
constexpr double kSplashAdWaitSeconds = 5.0;

const char* boolText(bool b) { return b ? "True" : "False"; }

// The possible openings of ad start-up; greetPlayer picks one of them and runs it once.
enum class Greeting { NewGamePopup, HomeAd, StartApp, Native };

// The order is the priority: the popup beats the home ad, and both give way when held back. The
// home ad also needs a cached picture. With the popup flag set but heldBack true, the result is
// StartApp, or Native if StartApp is disabled.
Greeting chooseGreeting(bool heldBack) {
    if (MarqelAds::AD_NativePopupFlag && !heldBack) return Greeting::NewGamePopup;
    if (MarqelAds::AD_FullScreenHomeFlag && !heldBack && FuLLInster_ImageSaver::firstAvailable())
        return Greeting::HomeAd;
    return MarqelAds::AD_DisableStartApp ? Greeting::Native : Greeting::StartApp;
}

void setShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (engine::SceneObject* s = o.get()) s->setActive(shown);
}
}  // namespace

Marqellocal::Marqellocal() {
    // The lambda reads Marqellocal_ins at each call, so it yields the splash that last ran onStart
    // rather than the object being constructed here.
    instance_ = [] { return engine::Ref<SplashScreen>(Marqellocal_ins); };
}

// Does nothing when the bar is gone or has no animator, so callers need no check of their own.
void Marqellocal::setBarSpeed(float speed) {
    if (engine::SceneObject* bar = LoadingBar.get())
        if (auto* animator = bar->getComponent<engine::Animator>()) animator->setFloat("Barspeed", speed);
}

void Marqellocal::onCreate() {
    try {
        setBarSpeed(0.2f);
        iterateicon = 0;
        // The phase is static, so a visit after the document steps have finished skips this and
        // leaves filePath empty. An id stored as "ab" gives a file name of "abUserDetails.xml".
        // onStart hands this path to the reader, so it must be built here first.
        if (onetimecall()) {
            filePath = engine::Files::streamingAssetsPath() + "/" + engine::Prefs::getString(PrefKeys::GameId) + "UserDetails.xml";
            xmltype = XML::Local;
        }
    } catch (const std::exception&) {
        Log::error("XML Not Loaded");
    }
}

void Marqellocal::onStart() {
    try {
        Marqellocal_ins = this;
        // A popup or home ad may have left the scale at 0, which would keep the safety timer from
        // advancing.
        engine::Time::setTimeScale(1);
        time = 0;
        // A visit that begins before the document steps are done starts the walk again from Local
        // and arms loadstart_upads for one run.
        if (onetimecall()) {
            ZebAdSdk::LocalConfigReader::start(*this, filePath);
            phase = SplashPhase::Local;
            fourthcheck = true;
        }
        const std::string gameId = engine::Prefs::getString(PrefKeys::GameId);
        const std::string streaming = engine::Files::streamingAssetsPath();
        if (engine::Application::isAndroid()) {
            loadtextPath = streaming + "/" + gameId + "LoadText.txt";
            imagePath = streaming + "/" + gameId + "Disclaimer.png";
        } else {
            // WebRequest takes an address, so the plain folder path gets the file scheme here.
            loadtextPath = "file:///" + streaming + "/LoadText.txt";
            imagePath = "file:///" + streaming + "/" + gameId + "Disclaimer.png";
        }
        startRoutine(loadWords(*loadtextPath));
        // The callback captures this copy of the reference instead of the splash itself, and shows
        // the object once the picture has loaded.
        engine::Ref<engine::SceneObject> disclaimer = disclamerText;
        startRoutine(StreamingFile::loadPicture(*imagePath, disclaimer, [disclaimer] { setShown(disclaimer, true); }));
        startRoutine(probeConnection(engine::PlayerSettings::get("connectivity_probe_url", "http://127.0.0.1:8642/probe")));
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

// The address is taken by value because the routine outlives the caller's string. A failed request
// or decryption ends it early, leaving loading_Words unset and the label untouched.
engine::Routine Marqellocal::loadWords(std::string address) {
    auto request = engine::WebRequest::get(address);
    co_await request;
    if (request->failed()) {
        Log::info("filenotfound" + request->error());
        co_return;
    }
    auto plain = StreamingFile::decrypt(request->text(), "the loading words");
    if (!plain) co_return;
    std::vector<std::string> words;
    std::size_t start = 0;
    // Splits at each line feed and keeps empty pieces: "a\nb" gives two words, and a trailing line
    // feed adds an empty third. Even empty text yields one entry, so the list is not empty
    // afterwards.
    for (;;) {
        std::size_t nl = plain->find('\n', start);
        words.push_back(plain->substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    loading_Words = std::move(words);
    invokeRepeating(1.0f, 2.0f, [this] { showNextWord(); });
}

void Marqellocal::showNextWord() {
    engine::Text* label = load_Text.get();
    if (!loading_Words || loading_Words->empty() || !label) return;
    const auto& words = *loading_Words;
    // The size is passed as the exclusive upper bound: with 4 words the valid indexes are 0 to 3.
    label->text = words[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(words.size())))] + "...";
}

engine::Routine Marqellocal::probeConnection(std::string address) {
    auto request = engine::WebRequest::get(address);
    co_await request;
    bool connected = !request->failed();
    Log::info(std::string("NET (((((((((((((((((((((((((    = ") + boolText(connected));
    // NetConnected stays false until this point. Ad start-up reads it once, so a result that
    // arrives later no longer brings up a greeting.
    NetConnected = connected;
    if (!connected) setShown(panelhomead, false);
}

void Marqellocal::startFetch() {
    engine::Application::setNeverSleep(true);
    // setConfig receives a bare pointer, so handler_ keeps the handler alive while the fetch runs.
    // The next fetch replaces it. The splash is the delegate, and the outcome arrives in
    // NetworkCallSuccess or NetworkCallFailure.
    handler_ = ZebAdSdk::NetworkHandler::create(engine::Ref<ZebAdSdk::ZEBNetworkHandlerDelegate>(this));
    MarqelAds::setConfig(false, AGameUtils::PACKAGE_NAME, AGameUtils::PRODUCT_NAME, "1", handler_.get(),
                         MarqelAds::ScreenOrientation_Landscape);
}

// Gathers what the phase table needs into one value, so the table itself reads no globals. An
// address counts as known when its string is not empty.
SplashView Marqellocal::view(bool timerDue) const {
    return {timerDue, xmltype, !MarqelAds::AUR.empty(), !MarqelAds::UR.empty(),
            fetchOutcome(MarqelAds::isadIDS_loadcounter)};
}

void Marqellocal::update() {
    // Read once, before this frame's time is added: a step that looks again sees the same timer.
    const bool timerDue = time > scenetime;
    SplashTransition t = nextTransition(phase, view(timerDue));
    // The comparison above is strict: with a limit of 25, a time of exactly 25 is not yet due and
    // the splash leaves on a later frame.
    if (t.step != SplashStep::LeaveOnTimer) time += engine::Time::deltaTime();
    while (t.step != SplashStep::None) {
        // The phase is stored before the step runs, and the view is built again after it. A global
        // fetch that fails at once therefore moves from Global to Waiting within one frame, while
        // other steps wait for the next frame.
        phase = t.to;
        follow(t.step);
        if (!t.looksAgain()) break;
        t = nextTransition(phase, view(timerDue));
    }
}

void Marqellocal::follow(SplashStep step) {
    switch (step) {
    case SplashStep::None: break;
    case SplashStep::FetchAccount:
        if (auto* privacy = getComponent<PrivacyTextGetter>()) privacy->onloadprivacycontent();
        // An SDK that is already initialized is not configured a second time; the phase has moved
        // on all the same.
        if (!MarqelAds::marqelAdsSdk_initialized) startFetch();
        break;
    case SplashStep::FetchGlobal:
        if (!MarqelAds::marqelAdsSdk_initialized) startFetch();
        break;
    case SplashStep::LeaveWithoutAccount:
        Log::info("L");
        loadstart_upads();
        setBarSpeed(10);
        invoke(3.0f, [this] { loadnextscene(); });
        break;
    case SplashStep::StayWithoutGlobal:
        Log::info("L");
        loadstart_upads();
        break;
    case SplashStep::TakeGlobal:
        Log::info("G");
        loadAddsicon();
        loadstart_upads();
        break;
    case SplashStep::LeaveOnTimer:
        // Does work only if no earlier step has used up the flag, for example when the timer fires
        // while the documents are still being read.
        loadstart_upads();
        Log::info("nextscene");
        setBarSpeed(30);
        // A splash native ad stops with the splash, before the next scene replaces its panel.
        if (NativeAdTest::NativeLoaded) ifPresent(NativeAdTest::native_ins, [](NativeAdTest& panel) { panel.OnDisable(); });
        invoke(1.0f, [this] { loadnextscene(); });
        break;
    }
}

void Marqellocal::loadstart_upads() {
    if (!fourthcheck) return;
    // Cleared before the work starts, so an exception below does not lead to a second attempt from
    // a later step.
    fourthcheck = false;
    try {
        // The manager comes first because the greeting's splash ad is requested through it.
        // Analytics runs with or without a connection, but an exception in either earlier call
        // skips it.
        createAdManager();
        if (NetConnected) greetPlayer();
        activateAnalytics();
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

void Marqellocal::createAdManager() {
    // The app id has to be in place before activateAnalytics initializes the Facebook SDK; a
    // missing id is passed as empty text.
    platform::FacebookSdk::setFirstAppId(ZebAdSdk::AdIDs::FBAnalyticID.value_or(""));
    AGameUtils::initAnalytics();
    engine::Templates::instantiate(admanagerprefab, transform().position(), engine::Quat::identity());
    CacheAds();
    // Lets FullAd open one home ad; whichever path opens it clears the flag again.
    admanagercreated = true;
    setShown(GifHandlerObj, true);
}

// The new-game popup, else the full-screen home ad, else the splash interstitial or the native
// panel. The first two never open over another full-screen surface or against the pacing; the
// splash goes on without them.
void Marqellocal::greetPlayer() {
    const std::string up = fullScreenSurfaceUp();
    // Empty text means nothing stands in the way. The pacing is asked only when no full-screen
    // surface is up; otherwise the surface's name becomes the reason.
    const std::string heldBack = up.empty() ? AdPacing::hold("new-game popup") : up + " is up";
    const bool popup = MarqelAds::AD_NativePopupFlag;
    // A timeline entry is written only if one of the two flags asked for something. With both set,
    // the popup is named, matching its priority in chooseGreeting.
    if (!heldBack.empty() && (popup || MarqelAds::AD_FullScreenHomeFlag))
        AdTimeline::nothing("held back: " + heldBack,
                            AdTimeline::open(popup ? "new-game popup" : "home ad", popup ? "popup" : "home ad"));
    const Greeting greeting = chooseGreeting(!heldBack.empty());
    switch (greeting) {
    case Greeting::NewGamePopup: {
        if (Marqellocal* ins = Marqellocal_ins.get()) setShown(ins->NativePopup, true);
        // The walk object lives until the end of this block, so the dialog opens within its
        // lifetime.
        const AdTimeline::Walk walk("new-game popup", "popup", AdTimeline::Expect::FullScreen);
        ifPresent(PopupView::PopupView_ins, [](PopupView& dialog) { dialog.OnDialogPopUp(); });
        Log::info(" native true");
        // With the scale at 0 the safety timer stops counting, so the popup's time on screen does
        // not use up the splash's limit.
        engine::Time::setTimeScale(0);
        break;
    }
    case Greeting::HomeAd: {
        Log::info("FULL HOME ADD =============================");
        engine::Time::setTimeScale(1);
        setShown(panelhomead, false);
        // Keeps a later FullAd from opening the home ad again.
        admanagercreated = false;
        FullInster_ImageController::isLoadingScene = true;
        const AdTimeline::Walk walk("home ad", "home ad", AdTimeline::Expect::FullScreen);
        bool shown = false;
        ifPresent(PopupView::PopupView_ins, [&](PopupView& dialog) { shown = dialog.FullScreenAd(); });
        // Time is frozen only for an ad that really opened. If it did not, or there is no
        // PopupView, the loading mark is taken back and the safety timer goes on.
        if (shown) engine::Time::setTimeScale(0);
        else FullInster_ImageController::isLoadingScene = false;
        break;
    }
    case Greeting::StartApp:
    case Greeting::Native:
        Log::info("startApp in else =============================");
        // With the home flag set and nothing held back, this branch is reached only when no
        // picture was cached, so that is the reason recorded.
        if (MarqelAds::AD_FullScreenHomeFlag && heldBack.empty())
            AdTimeline::nothing("no full-screen picture cached at start-up",
                                AdTimeline::open("home ad", "home ad", AdTimeline::Expect::FullScreen));
        setShown(panelhomead, false);
        engine::Time::setTimeScale(1);
        if (greeting == Greeting::Native) {
            Log::info("fbnative =============================");
            // laodfbantivead sets the same flag, so a native panel already started by another path
            // is not started again here.
            if (!fbNativeCalled) {
                fbNativeCalled = true;
                laodfbantivead();
            }
        } else {
            Log::info("startApp =============================");
            ShowStartApp();
        }
        break;
    }
}

void Marqellocal::activateAnalytics() {
    if (platform::FacebookSdk::isInitialized()) {
        platform::FacebookSdk::activateApp();
    } else {
        // The callback activates the app when initialization ends. The check below runs right
        // after this call, so the Facebook event is skipped if initialization is still going on;
        // Flurry gets its event either way.
        platform::FacebookSdk::init([] {
            platform::FacebookSdk::activateApp();
            platform::FacebookSdk::logAppEvent("fb_mobile_level_achieved", 1);
        });
    }
    if (platform::FacebookSdk::isInitialized()) platform::FacebookSdk::logAppEvent("Consent Check", 1);
    platform::Flurry::logEvent("Consent Check");
}

// The first interstitials load while the splash is still up.
void Marqellocal::CacheAds() {
    // Every network's interstitial starts loading; the ones that load by themselves ignore this.
    ifPresent(AdsMainManagerController::instance, [](AdsMainManagerController& manager) {
        for (AdSource* source : manager.sources.ofFormat(AdSource::Format::Interstitial))
            if (source->present()) source->load();
    });
}

void Marqellocal::ShowStartFun() {
    invoke(1.5f, [this] { ShowStartApp(); });
}

// Stores the StartApp id, starts the wait for the splash interstitial on Android, and calls FullAd
// a second later. That wait may last longer than a second, so FullAd can run before the
// interstitial is requested.
void Marqellocal::ShowStartApp() {
    try {
        StartAppCalled = true;
        Log::info("ShowStartApp FuctionCalled*****************");
        engine::Prefs::setString(PrefKeys::StartAppID, ZebAdSdk::AdIDs::StartAppID.value_or(""));
        if (engine::Application::isAndroid()) {
            Log::info("ShowStartApp*****************");
            startRoutine(splashAdWhenReady());
        }
        Log::info(std::string(boolText(MarqelAds::AD_FullScreenHomeFlag)) +
                  "MarqelAds.AD_FullScreenHomeFlag==========================");
        Log::info(std::string(boolText(admanagercreated)) + "Marqellocal.admanagercreated==========================");
        Log::info(std::string(boolText(FuLLInster_ImageSaver::firstAvailable())) +
                  " FuLLInster_ImageSaver.instance.is_firstAvailable==========================");
        invoke(1.0f, [this] { FullAd(); });
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

engine::Routine Marqellocal::splashAdWhenReady() {
    // Asked in the frame the ad manager is made, nothing has loaded yet.
    const double until = engine::Time::unscaledTime() + kSplashAdWaitSeconds;
    co_await engine::WaitUntil([until] {
        // Looked up on every poll, because the manager may appear or go away during the wait. At
        // the deadline the ad is requested even if no network is ready.
        AdsMainManagerController* ads = AdsMainManagerController::instance.get();
        return engine::Time::unscaledTime() >= until || (ads && ads->splashNetworkReady());
    });
    ifPresent(AdsMainManagerController::instance, [](auto& ads) { ads.Load_Splash_Ad(); });
}

void Marqellocal::FullAd() {
    try {
        // The flag is used up here, so one created manager gives at most one home ad; otherwise
        // the native panel takes its place.
        if (MarqelAds::AD_FullScreenHomeFlag && admanagercreated && FuLLInster_ImageSaver::firstAvailable()) {
            admanagercreated = false;
            FullInster_ImageController::isLoadingScene = true;
            Log::info("HomeAd Called");
            const AdTimeline::Walk walk("home ad", "home ad", AdTimeline::Expect::FullScreen);
            ifPresent(PopupView::PopupView_ins, [](PopupView& popup) { popup.HomeAd(); });
        } else {
            invoke(0.0f, [this] { laodfbantivead(); });
        }
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

void Marqellocal::laodfbantivead() {
    try {
        fbNativeCalled = true;
        Log::info("loading Native called . . . . . . . . .");
        // Set before the panel is activated, so code that runs on activation already sees it.
        NativeAdTest::native_Start = true;
        setShown(disclamerText, false);
        setShown(fbnativemedium, true);
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

// Adds to the limit instead of replacing it: 10 turns 25 into 35, and a negative value shortens
// it. After the timer has fired it has no effect.
void Marqellocal::setnextscentimer(float settime) { scenetime += settime; }

void Marqellocal::on_secondsplash() { setShown(fbnativesmall, true); }

void Marqellocal::changeid() { platform::FacebookSdk::setFirstAppId(ZebAdSdk::AdIDs::FBAnalyticID.value_or("")); }

void Marqellocal::loadnextscene() {
    Log::info("loadnextscene");
    engine::Scenes::load(4);
}

void Marqellocal::loadAddsicon() {
    try {
        ZebAdSdk::IconCache::loadAddsicon(*this, iterateicon);
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}

// Hands the document to MarqelAds and leaves the phase alone; update notices the result on its
// next look. An unreadable document is logged, and the exception does not reach the network
// handler.
void Marqellocal::NetworkCallSuccess(const std::string& data) {
    try {
        MarqelAds::init(data);
    } catch (const std::exception& e) {
        Log::warning(std::string("Configuration document not read: ") + e.what());
        Log::error("Ads Not Initialized");
    }
}

void Marqellocal::NetworkCallFailure(const std::string& /*errorMsg*/) {
    try {
        // The missing value tells init that there is no document; the error text is dropped.
        MarqelAds::init(std::nullopt);
    } catch (const std::exception&) {
        Log::error("Ads Not Initialized");
    }
}
