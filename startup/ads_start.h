#pragma once
// Diagnostic screen: buttons that show what the ad SDK received.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "sdk/nstring.h"

class AdsStart : public engine::Component {
public:
    engine::Ref<engine::Text> maintext;

    void showmovie();
    void levelload();
    void printpackages();
    // Like MarqelAds::GetProductName, but a value without "/" or "." comes back unchanged.
    std::string GetProductName(const std::string& getstringname);
    void get_bundleindetifier();
    void get_domainname();
    void get_siteurl();

protected:
    void onStart() override;

private:
    void show(const std::string& text);
};
