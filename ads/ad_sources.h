#pragma once
// The shipped networks' rows of the ad source registry, one function per network.
class AdSourceRegistry;

void addAdmobSources(AdSourceRegistry& registry);
void addAudienceNetworkSources(AdSourceRegistry& registry);
void addUnityAdsSources(AdSourceRegistry& registry);

// Whether the last show put `network`'s full-screen ad on screen (the library's own answer).
namespace platform {
enum class AdNetwork;
}
bool fullScreenAdUp(platform::AdNetwork network);
