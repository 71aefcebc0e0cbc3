#include "menus/levelselection_animation.h"

#include "menus/widget_slide.h"
#include "platform/tween/tween.h"

void LevelselectionAnimation::come() {
    // A come() within a second of back() must not be undone by the pending jump off-screen.
    platform::Tween::cancel(pendingReset_);
    pendingReset_ = 0;
    slideAnchored(object(), {0, 0, 0}, 1.0f);
}

void LevelselectionAnimation::back() {
    slideAnchored(object(), {-2000, 0, 0}, 0.5f);
    engine::Ref<LevelselectionAnimation> self(this);
    pendingReset_ = platform::Tween::delayedCall(object(), 1.0f, [self] {
        if (self) self->initialState();
    });
}

void LevelselectionAnimation::initialState() {
    pendingReset_ = 0;
    slideAnchored(object(), {2000, 0, 0}, 0.0f);
}
