// The fetch side of the configuration store: starting a fetch and taking in its result.
#include <algorithm>

#include "engine/core/random.h"
#include "engine/io/log.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/marqel_ads.h"
#include "sdk/network_handler.h"
#include "sdk/splash_screen.h"
#include "sdk/string_cipher.h"
#include "sdk/utils_zeb_sdk.h"
#include "sdk/xml_kind.h"

namespace ZebAdSdk {

void MarqelAds::setConfig(bool debugMode, const std::string& mpackageName, const std::string& AppName,
                          const std::string& AppBundleVersion, NetworkHandler* networkHandObj,
                          int screen_Orientation) {
    Current_ScreenOrientation = screen_Orientation;
    engine::Log::info("ZEB SDK::" + ZEB_SDK_Version);
    // Once offline at a fetch, later results are ignored for the rest of the run.
    HaltEverything = HaltEverything || !UtilsZebSdk::isInternetConnected();
    UtilsZebSdk::isDebugOn = debugMode;
    if (HaltEverything) {
        isadIDS_loadcounter = 1;
        if (SplashScreen* splash = SplashScreen::instance().get(); splash && splash->panelhomead)
            splash->panelhomead->setActive(false);
        engine::Log::info("ZEB SDK::Internet not Available. Dont Expect any ads.");
        return;
    }
    if (networkHandObj == nullptr) {
        engine::Log::error("ZEB SDK::setConfig without a network handler; nothing is fetched");
        return;
    }
    networkHandObj->seturl();
    packageName = mpackageName;
    networkHandObj->setPackage(mpackageName);
    AdIDs::AppName = AppName;
    AdIDs::AppBundleID = AppBundleVersion;
}

void MarqelAds::init(const NString& data) {
    if (HaltEverything) return;
    if (!data) {
        isadIDS_loadcounter = 1;
        return;
    }
    // Counted as arrived before decrypting: a body that does not decrypt still ends the wait.
    isadIDS_loadcounter = 2;
    setDataObj(StringCipher::Decrypt(*data, AGameUtils::Cipher_Passwords));
}

void MarqelAds::setDataObj(const std::string& obj) {
    if (xmltype == XML::Global) isDataRead = false;  // a global document is always taken
    if (HaltEverything) return;
    UtilsZebSdk::Log("Setting Data for Parsing.");
    if (isDataRead) {
        UtilsZebSdk::Log("Data Already Set...");
        return;
    }
    dataObj = obj;
    isDataRead = true;
    ParseJson();
    UtilsZebSdk::Log("Successfully Read::::");
}

NString MarqelAds::getaddsurlpackage() {
    // Slots 0 to 8 only: the last slot is never offered here.
    const int slot = std::clamp(engine::Random::range(0, 9), 0, 8);
    return arrpackages[static_cast<std::size_t>(slot)];
}

}  // namespace ZebAdSdk
