/*
 * Each failure, an absent helper included, ends inside the guarded call, so showAd returns
 * normally to the screen.
 */
#include "ads/ad_calling.h"

#include <exception>

#include "ads/ad_calling_helper.h"
#include "ads/ad_guards.h"
#include "ads/ad_peers.h"
#include "engine/io/log.h"
#include "sdk/ad_event.h"

void AdCalling::showAd(AdsMainManagerController::AdType order) {
    guarded([&] {
        ZebAdSdk::AdEvent::log("Direct Ad Calling Without Mopub");
        AdPeers::callingHelper()->ShowAd(order);
    });
}
