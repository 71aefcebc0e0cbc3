/*
 * Shrinks the object to 90 % of its starting scale and back endlessly, even while game time stands
 * still.
 */
#include "menus/bubble_effect.h"

#include "platform/tween/tween.h"

void bubbleEffect::onStart() {
    platform::Tween::scale(object(), transform().localScale() * 0.9f, 0.6f)
        .ease(platform::Ease::InOutSine)
        .ignoreTimeScale()
        .loopPingPong(-1);
}
