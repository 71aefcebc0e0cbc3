#pragma once
// A horizontal slider. The value is kept within [minValue, maxValue] (whole numbers if asked).
// Pressing or dragging maps the pointer's x within the slider's rect to the value. The fill rect
// stretches from the left edge to the value and the handle rect sits at the value; both are
// re-anchored whenever the value changes.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace engine {

class Text;

class Slider : public Selectable {
public:
    Slider(float minValue = 0, float maxValue = 1, float value = 0);

    MulticastEvent<float> onValueChanged;  // only on an actual change
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // When set, shows the value as a whole percentage of the range ("80 %"), kept with the visuals.
    Ref<Text> valueText;
    bool wholeNumbers = false;

    float value() const { return value_; }
    void setValue(float v);  // notifies on change
    void setValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float minValue, float maxValue);  // re-clamps the value (notifying on change)
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // Re-anchors the fill and handle to the value.
    void updateVisuals();

protected:
    void onEnable() override { updateVisuals(); }
    void pointerPressed(Vec2 canvasPoint) override { dragTo(canvasPoint); }
    void pointerDragged(Vec2 canvasPoint) override { dragTo(canvasPoint); }
    bool handlesDrag() const override { return true; }

private:
    void dragTo(Vec2 canvasPoint);
    float clamp(float v) const;
    float min_, max_, value_;
};

}  // namespace engine
