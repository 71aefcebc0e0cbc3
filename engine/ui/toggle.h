#pragma once
// An on/off switch flipped by a click. The checkmark graphic is enabled exactly while it is on.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    explicit Toggle(bool isOn = false);

    MulticastEvent<bool> onValueChanged;  // only on an actual change
    Ref<Graphic> checkmark;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);  // notifies on change
    void setIsOnWithoutNotify(bool on);

protected:
    void onEnable() override { updateVisuals(); }
    void pointerReleased(Vec2 canvasPoint, bool over) override;

private:
    void updateVisuals();
    bool isOn_;
};

}  // namespace engine
