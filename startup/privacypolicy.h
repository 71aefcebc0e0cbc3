#pragma once
// Opens and closes the privacy text's scroll view.
#include "engine/core/component.h"

class privacypolicy : public engine::Component {
public:
    engine::Ref<engine::SceneObject> scrollview;
    engine::Ref<engine::SceneObject> crossbt;
    engine::Ref<engine::SceneObject> privacyButton;

    void OnPrivacyButtonClicked();
    void OnExitButtonClicked();
};
