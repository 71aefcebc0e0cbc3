/*
 * Estimates the size of a label while no measurer is installed, and gives new labels their dark
 * grey colour.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 Text::measure(const Text& text, float width) {
    if (measurer) return measurer(text, width);
    const float em = static_cast<float>(text.fontSize);
    // At fontSize 20, a width of 200 holds 16.67 characters. Without wrapping, the limit is too
    // large to matter.
    const float perLine = std::max(1.0f, text.wrap && width > 0 ? width / (0.6f * em) : 1e9f);
    float widest = 0, lines = 0;
    std::size_t start = 0;
    // The <= lets an empty string, or the end after a trailing '\n', count as a line.
    while (start <= text.text.size()) {
        std::size_t end = text.text.find('\n', start);
        if (end == std::string::npos) end = text.text.size();
        const float chars = static_cast<float>(end - start);
        const float wrapped = std::max(1.0f, std::ceil(chars / perLine));
        widest = std::max(widest, std::min(chars, perLine) * 0.6f * em);
        lines += wrapped;
        start = end + 1;
    }
    return {widest, lines * em};
}

Text::Text() { color = {0.2f, 0.2f, 0.2f, 1}; }

Text::Text(std::string text_, int fontSize_, TextAlignment alignment_)
    : text(std::move(text_)), fontSize(fontSize_), alignment(alignment_) {
    color = {0.2f, 0.2f, 0.2f, 1};
}

}  // namespace engine
