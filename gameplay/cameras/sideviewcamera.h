#pragma once
// A camera holder that stays on the object tagged "ParentPlayer".
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class Sideviewcamera : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player;

protected:
    void onStart() override { player = engine::SceneObject::findWithTag("ParentPlayer"); }
    void update() override {
        if (player) transform().setPosition(player->transform().position());
    }
};
