#pragma once
// App constants of the game build. Cipher_Passwords and PACKAGE_NAME come from the build
// settings: loadBuildSettings() must run at boot, before any encrypted file is read.
#include <string>

namespace ZebAdSdk {

class AGameUtils {
public:
    static std::string PRODUCT_NAME;
    static std::string PACKAGE_NAME;
    static std::string Cipher_Passwords;  // empty until loadBuildSettings()
    static std::string MORE_APPS_DN;
    static std::string FLURRY_ID;

    // Reads the player setting "cipher_pass_phrase" (falling back to the shipped pass phrase when
    // the setting is absent or empty) and the app's package identifier.
    static void loadBuildSettings();

    // Starts Flurry analytics with FLURRY_ID as the key.
    static void initAnalytics();
    // The store's details page of this app, and the maker's listing.
    static void rateUsLink();
    static void moreAppsLink();

    // Addresses of a promoted app's store page: in the store app, and on the web (the player
    // setting "store_web_details_url" is the address the package id is appended to).
    // The id comes from a remote document: it is percent-encoded, so it stays one query value.
    static std::string storeDetailsAddress(const std::string& packageId);
    static std::string storeWebDetailsAddress(const std::string& packageId);
    // `text` as a query value: every byte but letters, digits and "-._~" as %XX.
    static std::string queryValue(const std::string& text);
};

}  // namespace ZebAdSdk
