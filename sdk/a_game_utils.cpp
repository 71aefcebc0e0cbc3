#include "sdk/a_game_utils.h"

#include <cctype>
#include <string_view>

#include "engine/core/application.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "platform/analytics/flurry.h"

namespace ZebAdSdk {

namespace {
constexpr const char* kPassPhraseSetting = "cipher_pass_phrase";
// The pass phrase the shipped files are encrypted with; used only when the build settings lack it,
// so that a settings file that was left out still yields a working game.
constexpr std::string_view kShippedPassPhrase = "Hobrenquilt7z52e";
}  // namespace

void AGameUtils::loadBuildSettings() {
    std::string phrase = engine::PlayerSettings::get(kPassPhraseSetting);
    if (phrase.empty()) {
        // An empty phrase is almost always a broken settings file; it would make every decrypt fail.
        if (engine::PlayerSettings::has(kPassPhraseSetting))
            engine::Log::warning("Player setting cipher_pass_phrase is empty; using the shipped pass phrase");
        phrase = std::string(kShippedPassPhrase);
    }
    Cipher_Passwords = phrase;
    PACKAGE_NAME = engine::Application::identifier();
}

void AGameUtils::initAnalytics() { platform::Flurry::start(FLURRY_ID); }

void AGameUtils::rateUsLink() { engine::Application::openURL(storeDetailsAddress(PACKAGE_NAME)); }

std::string AGameUtils::queryValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string AGameUtils::storeDetailsAddress(const std::string& packageId) {
    return "market://details?id=" + queryValue(packageId);
}

std::string AGameUtils::storeWebDetailsAddress(const std::string& packageId) {
    return engine::PlayerSettings::get("store_web_details_url", "https://store.example.com/apps/details?id=") +
           queryValue(packageId);
}

void AGameUtils::moreAppsLink() { engine::Application::openURL("market://search?q=pub:" + queryValue(MORE_APPS_DN)); }

}  // namespace ZebAdSdk
