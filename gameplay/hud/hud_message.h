#pragma once
// One short line on the driving HUD ("Chase camera", "Back at the last checkpoint"): show() puts
// the text up for a few seconds of real time, and a newer message replaces an older one. Without
// a HUD in the scene it only logs the text.
#include <string>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

class HudMessage : public engine::Component {
public:
    static constexpr float kSeconds = 2.5f;

    static inline engine::Ref<HudMessage> instance;
    static inline const engine::KeepsInitialValues initialValues_{instance};

    engine::Ref<engine::Text> line;
    engine::Ref<engine::SceneObject> box;  // hidden while there is no message

    static void show(const std::string& text, float seconds = kSeconds);

protected:
    void onCreate() override;
    void update() override;

private:
    double hideAt_ = 0;
};
