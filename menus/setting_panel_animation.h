#pragma once
// The settings panel's slide in from the left and back out.
#include "engine/core/component.h"

class settingpanelAimation : public engine::Component {
public:
    void come();
    void back();
};
