#include "menus/bubble_fast.h"

#include "platform/tween/tween.h"

void BubbleFast::onEnable() {
    restingScale_ = transform().localScale();
    // One endless round trip: down to 98 % and back up, 0.2 s each way, in 10 steps a second (two
    // a leg): a still screen with a pulsing button redraws 10 times a second, not at the frame rate.
    pulseTween_ = platform::Tween::scale(object(), restingScale_ * 0.98f, 0.2f)
                       .ease(platform::Ease::InOutSine)
                       .ignoreTimeScale()
                       .loopPingPong(-1)
                       .stepsPerSecond(10);
}

void BubbleFast::onDisable() {
    platform::Tween::cancel(pulseTween_);
    pulseTween_ = 0;
    // Stopped mid-pulse, the button would otherwise keep a shrunk scale and the next pulse would
    // start from it, shrinking the button a little more each time.
    transform().setLocalScale(restingScale_);
}
