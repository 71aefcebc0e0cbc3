/*
 * Puts SDK and application values into a single label and opens a store page for the package and
 * developer values. Methods that present a value go through show, which does nothing while no
 * label is assigned. The others load the next scene, start the movie, or report events and hide
 * the banner at start-up.
 */
#include "startup/ads_start.h"

#include "ads/ad_guards.h"
#include "ads/ads_manager_main_menu.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "platform/analytics/facebook_sdk.h"
#include "platform/analytics/flurry.h"
#include "sdk/a_game_utils.h"
#include "sdk/marqel_ads.h"
#include "startup/loading_movie.h"

using engine::Log;
using engine::PlayerSettings;
using ZebAdSdk::AGameUtils;
using ZebAdSdk::MarqelAds;

void AdsStart::onStart() {
    if (platform::FacebookSdk::isInitialized()) platform::FacebookSdk::logAppEvent("Level-1", 1);
    platform::Flurry::logEvent("Level Fail");
    ifPresent(AdsManagerMainMenu::instance, [](AdsManagerMainMenu& admob) { admob.hidebanner(); });
    show(AGameUtils::PRODUCT_NAME);
}

void AdsStart::show(const std::string& text) {
    if (maintext) maintext->text = text;
}

void AdsStart::showmovie() { LoadingMovie::play(); }

void AdsStart::levelload() {
    engine::Scene* active = engine::Scenes::active();
    // Without an active scene this loads index 0; otherwise an active index of 2, for example,
    // leads to 3.
    engine::Scenes::load(active ? active->buildIndex() + 1 : 0);
}

void AdsStart::printpackages() {
    ZebAdSdk::NString package = MarqelAds::getaddsurlpackage();
    // A missing package becomes empty text, which GetProductName returns unchanged.
    std::string value = package.value_or("");
    Log::info("print" + value);
    show(value);
    engine::Application::openURL(ZebAdSdk::AGameUtils::storeWebDetailsAddress(GetProductName(value)));
}

// Takes the part after the last slash and drops its final extension, so "icons/puzzle.png" gives
// "puzzle". The dot may also sit before the slash: "a.b/c" passes the first check and gives "c".
std::string AdsStart::GetProductName(const std::string& getstringname) {
    std::size_t slash = getstringname.rfind('/');
    if (slash == std::string::npos || getstringname.find('.') == std::string::npos) return getstringname;
    std::string last = getstringname.substr(slash + 1);
    std::size_t dot = last.rfind('.');
    std::size_t lastPart = dot == std::string::npos ? 0 : dot + 1;
    Log::info("lastpart-" + std::to_string(lastPart) + "getstringlenth" + std::to_string(last.size()));
    if (dot == std::string::npos) return last;
    return last.substr(0, dot);
}

void AdsStart::get_bundleindetifier() { show(engine::Application::identifier()); }

void AdsStart::get_domainname() {
    show(AGameUtils::MORE_APPS_DN);
    engine::Application::openURL(
        PlayerSettings::get("store_web_developer_url", "https://store.example.com/apps/developer?id=") +
        AGameUtils::queryValue(AGameUtils::MORE_APPS_DN));
}

void AdsStart::get_siteurl() { show(MarqelAds::UR); }
