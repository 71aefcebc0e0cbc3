#pragma once
// The exit question's slide up into view and back down.
#include "engine/core/component.h"
#include "engine/core/process_state.h"

class PanelupDownAnimation : public engine::Component {
public:
    static inline PanelupDownAnimation* instance = nullptr;
    static inline const engine::KeepsInitialValues initialValues_{instance};
    void Up();
    void Down();

protected:
    void onCreate() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
