#pragma once
// Feeds a ChaseCamera on the same object its orbit input every physics step. The base reads two
// engine axes (`xAxis`, `yAxis`; empty = 0); games derive from it and override orbitInput().
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace platform {

class ChaseCamera;

class ChaseCameraInput : public engine::Component {
public:
    ChaseCameraInput() { setTicks(engine::kTickFixedUpdate); }

    std::string xAxis;
    std::string yAxis;

    ChaseCamera* chaseCamera() const { return camera_.get(); }

protected:
    void onCreate() override;
    void fixedUpdate() override;
    virtual engine::Vec2 orbitInput();

private:
    engine::Ref<ChaseCamera> camera_;
};

}  // namespace platform
