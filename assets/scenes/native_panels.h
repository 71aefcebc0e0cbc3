#pragma once
// An authored native ad panel for a screen: the panel's background, the ad's text widgets, the
// media and icon areas the ad network draws into, the call-to-action button, the AdChoices widget
// and the house content "GifSplash" (a promoted app's card: "Ad" mark, name, GIF and install
// button; inactive until the panel falls back to it), with the NativeAdTest that drives them.
#include <string>

#include "engine/ui/ui_builders.h"
#include "promo/native_ad_panel.h"

// The panel object, tagged `tag` ("Loading", "Splash" or "Panal" choose its network order and
// click rate), placed by `layout` in `parent`. Its parts keep their places as fractions of the
// panel, so one layout serves the small splash panels and the full-screen one alike; `textScale`
// shrinks the texts for a small slot.
engine::SceneObject* addNativePanel(engine::ui::UiParent parent, const std::string& name, NativeAdtype type,
                                    Adplacementtype place, const std::string& tag, const engine::ui::Layout& layout,
                                    float textScale = 1);
