#pragma once
// A respawn marker on the course: the player's car passing it moves the car's reset point here.
#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"

class CheckPoint : public engine::Component {
public:
    static inline engine::Ref<CheckPoint> instance;  // the last one created
    static inline int Spawncounter = -1;
    static inline const engine::KeepsInitialValues initialValues_{instance, Spawncounter};

    bool check = false;  // true disables the checkpoint
    int number = 0;      // along the course, from 1 (0: unnumbered)

    void onTriggerEnter(engine::Collider& other) override;

protected:
    void onCreate() override {
        setTicks(0);
        instance = this;
    }
};
