/*
 * Builds the slide as one tween chain, whose result converts to the returned id.
 */
#include "menus/widget_slide.h"

#include "platform/tween/tween.h"

int slideAnchored(engine::SceneObject& widget, engine::Vec3 to, float seconds) {
    return platform::Tween::moveAnchored(widget, to, seconds).ease(platform::Ease::Spring).ignoreTimeScale();
}
