#pragma once
// The look input of a look-around camera: the "Look X" / "Look Y" axes, read every frame.
#include <string>

#include "engine/core/component.h"

class LookInput : public engine::Component {
public:
    std::string xAxis = "Look X";
    std::string yAxis = "Look Y";
    float lookX = 0;
    float lookY = 0;

protected:
    void update() override;
};
