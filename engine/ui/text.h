#pragma once
// A label. The renderer lays the string out inside the rect at fontSize canvas units per line,
// honouring '\n', with the alignment below; with `wrap` it also breaks lines at the rect's width
// (at blanks where it can). It never shrinks.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/process_state.h"

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    Text();
    explicit Text(std::string text_, int fontSize_ = 24, TextAlignment alignment_ = TextAlignment::MiddleCenter);

    std::string text;
    int fontSize = 24;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    bool wrap = false;

    // The laid-out size in canvas units, wrapped at `width` when `wrap` is set: the widest line by
    // the number of lines times fontSize (the line pitch). The window layer
    // installs its font metrics here (UiRenderer::measureWith); until then an estimate of 0.6 em per
    // character and one fontSize per line.
    static Vec2 measure(const Text& text, float width);
    using Measure = std::function<Vec2(const Text& text, float width)>;
    static inline Measure measurer;
    static inline const KeepsInitialValues initialValues_{measurer};

    // 0 left, 1 centre, 2 right / 0 upper, 1 middle, 2 lower.
    int horizontalAlignment() const { return static_cast<int>(alignment) % 3; }
    int verticalAlignment() const { return static_cast<int>(alignment) / 3; }
};

}  // namespace engine
