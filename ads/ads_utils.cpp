/*
 * Publishes the scene's banner positions; the newest component replaces the earlier one.
 */
#include "ads/ads_utils.h"

void AdsUtils::onCreate() {
    instance = this;
    setTicks(0);
}
