#pragma once
// The HUD's keys on a desktop or with a game controller: "Camera" steps the camera angle, "Reset
// Rotation" puts the car back at its checkpoint, "Pause" pauses and resumes; the first level of a
// run on a machine with a keyboard shows which keys do what for a few seconds.
#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class CanvasControl;

class HudKeys : public engine::Component {
public:
    static constexpr float kHintSeconds = 8;

    engine::Ref<CanvasControl> hud;
    engine::Ref<engine::SceneObject> hint;  // hidden until shown by the first level start

    // The hint has been shown in this run (the next level starts without it).
    static inline bool hintShown = false;
    static inline const engine::KeepsInitialValues initialValues_{hintShown};

protected:
    void onCreate() override { setTicks(engine::kTickUpdate); }
    void onStart() override;
    void update() override;

private:
    bool driving() const;
    bool paused() const;
};
