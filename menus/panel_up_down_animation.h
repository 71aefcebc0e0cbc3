#pragma once
// The exit question's slide up into view and back down.
#include "engine/core/component.h"

class PanelupDownAnimation : public engine::Component {
public:
    static inline PanelupDownAnimation* instance = nullptr;
    void Up();
    void Down();

protected:
    void onCreate() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
