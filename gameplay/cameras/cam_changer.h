#pragma once
// A camera zone: the player's car entering it gets the fixed back-left view from further away.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class BasicCameraInput;

class CamChanger : public engine::Component {
public:
    engine::Ref<BasicCameraInput> m_BCI;
    float distance = 15.0f;
    float height = 3.0f;

    void onTriggerEnter(engine::Collider& other) override;

protected:
    void onStart() override;
};
