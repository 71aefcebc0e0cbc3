#include "app/game_content.h"

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/io/log.h"

namespace {

// Stands in for the consent scene until the start-up screens exist: says what the run is doing.
class PlaceholderNarrator : public engine::Component {
protected:
    void onStart() override { engine::Log::info("Placeholder scene running"); }
};

}  // namespace

void registerGameContent() {
    engine::Scenes::addToBuild("Placeholder", [](engine::Scene& scene) {
        scene.createObject("Narrator")->addComponent<PlaceholderNarrator>();
    });
}
