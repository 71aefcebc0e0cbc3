#pragma once
// Logs an interstitial moment and hands it to the AdCallingHelper in use.
#include "ads/ads_main_manager_controller.h"

class AdCalling {
public:
    static void showAd(AdsMainManagerController::AdType order);
};
