/*
 * Reduces values, normalized positions and pointer positions to one clamped value_, then
 * re-anchors the fill and handle and rewrites the label. Normalized values and drags end in
 * setValue, which notifies only if the stored value moved.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

Slider::Slider(float minValue, float maxValue, float v) : min_(minValue), max_(maxValue), value_(0) {
    setTicks(0);
    // wholeNumbers is still false here, so the starting value is not rounded.
    value_ = clamp(v);
}

float Slider::clamp(float v) const {
    // std::clamp needs its bounds in order, so a reversed range is sorted first.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    if (value_ != before) onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clamp(v);
    updateVisuals();
}

void Slider::setRange(float minValue, float maxValue) {
    min_ = minValue;
    max_ = maxValue;
    setValue(value_);
}

float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::updateVisuals() {
    const float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {t, 1};
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = {t, 0};
        handle->anchorMax = {t, 1};
    }
    if (Text* label = valueText.get()) label->text = std::to_string(static_cast<int>(std::lround(t * 100))) + " %";
}

void Slider::dragTo(Vec2 canvasPoint) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->canvasRect();
    if (r.width <= 0) return;
    // With x = 200 and width 400, a pointer at 300 gives 0.25, which is 2.5 on a 0 to 10 range.
    setNormalizedValue((canvasPoint.x - r.x) / r.width);
}

}  // namespace engine
