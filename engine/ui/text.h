#pragma once
// A label. The renderer lays the string out inside the rect at fontSize canvas units per line,
// honouring '\n', with the alignment below; it does not wrap or shrink.
#include <string>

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

    // 0 left, 1 centre, 2 right / 0 upper, 1 middle, 2 lower.
    int horizontalAlignment() const { return static_cast<int>(alignment) % 3; }
    int verticalAlignment() const { return static_cast<int>(alignment) / 3; }
};

}  // namespace engine
