#include "menus/main_menu_animation_holder.h"

#include "menus/widget_slide.h"

using engine::WaitRealSeconds;

namespace {
void slideHome(const engine::Ref<engine::SceneObject>& widget, float seconds) {
    if (widget) slideAnchored(*widget, {0, 0, 0}, seconds);
}
}  // namespace

void MainMenuAnimationHolder::onEnable() { startRoutine(entrance()); }

// Unscaled waits, like the tweens, so the entrance also plays while the time scale is 0.
engine::Routine MainMenuAnimationHolder::entrance() {
    co_await WaitRealSeconds(0.3f);
    for (std::size_t i = 0; i < headerObjects.size(); ++i) {
        slideHome(headerObjects[i], 0.5f);
        co_await WaitRealSeconds(0.2f);
    }
    co_await WaitRealSeconds(0.7f);
    for (std::size_t i = 0; i < objects_Right.size(); ++i) {
        co_await WaitRealSeconds(0.1f);
        slideHome(objects_Right[i], 0.1f);
        // A left column shorter than the right one leaves the extra right widgets unpaired.
        if (i < objects_Left.size()) slideHome(objects_Left[i], 0.1f);
    }
}
