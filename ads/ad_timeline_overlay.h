#pragma once
// F4 in a window: a see-through panel over everything with the ad timeline's last moments and
// the ad surfaces on screen now. It takes no taps.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class AdTimelineOverlay : public engine::Component {
public:
    // The overlay object, made once per boot (survives scene loads), hidden until F4.
    static void create();

    static constexpr int kSortingOrder = 32500;  // above the popup dialog
    static constexpr int kLines = 14;

protected:
    void update() override;

private:
    void refresh();
    engine::Ref<engine::SceneObject> panel_;
    engine::Ref<engine::Text> text_;
    double nextRefresh_ = 0;
};
