/*
 * Shares one entry count between all spawn points, along with a reference through which other code
 * can reach a spawn point.
 */
#pragma once
// Counts the player's entries into its trigger; holds alternative spawn positions.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class SpawnPoint : public engine::Component {
public:
    static inline engine::Ref<SpawnPoint> instance;
    static inline int Spawncounter = 0;
    static inline const engine::KeepsInitialValues initialValues_{instance, Spawncounter};

    std::vector<engine::Ref<engine::SceneObject>> SpawnPosition;

    void onTriggerEnter(engine::Collider& other) override;

protected:
    void onCreate() override {
        setTicks(0);
        // With several spawn points, the one created last is the one held here.
        instance = this;
    }
};
