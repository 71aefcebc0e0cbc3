#pragma once
// An engine booted with one empty scene loaded, for building UI trees in tests.
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/ui/event_system.h"
#include "tests/support/engine_fixture.h"

namespace stunt::test {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Scenes::clearBuildList();
        engine::Scenes::addToBuild("Empty", [](engine::Scene&) {});
        boot();
        engine::Scenes::loadNow(0);
        engine::Application::setScreenSize(1280, 720);
        engine::EventSystem::reset();
    }
};

}  // namespace stunt::test
