/*
 * Sets the game up in one call: build settings first, then the store and ad dump sections, the ad
 * timeline with its probe, and the scenes.
 */
#include "app/game_content.h"

#include "ads/ad_pacing.h"
#include "ads/ad_state_dump.h"
#include "ads/ad_timeline.h"
#include "promo/native_ad_panel.h"

#include "assets/scenes/game_scenes.h"
#include "sdk/a_game_utils.h"
#include "sdk/store_dump.h"

void registerGameContent() {
    ZebAdSdk::AGameUtils::loadBuildSettings();
    ZebAdSdk::registerStoreDump();
    registerAdStateDump();
    AdTimeline::install();
    AdPacing::install();
    AdTimeline::addSurfaceProbe(&NativeAdTest::addTimelineSurfaces);
    registerGameScenes();
}
