/*
 * Builds the standard registry; its order, AdMob, Audience Network, Unity Ads, is the order in
 * which ofFormat later returns the rows.
 */
#include "ads/ad_sources.h"

#include "ads/ad_source_registry.h"
#include "platform/adnetworks/ad_networks.h"

bool fullScreenAdUp(platform::AdNetwork network) {
    const auto up = platform::AdNetworks::fullScreen();
    return up && up->network == network;
}

AdSourceRegistry AdSourceRegistry::standard() {
    AdSourceRegistry registry;
    addAdmobSources(registry);
    addAudienceNetworkSources(registry);
    addUnityAdsSources(registry);
    return registry;
}
