/*
 * Constructs labels with a dark grey colour in place of whatever Graphic starts with.
 */
#include "engine/ui/text.h"

namespace engine {

Text::Text() { color = {0.2f, 0.2f, 0.2f, 1}; }

Text::Text(std::string text_, int fontSize_, TextAlignment alignment_)
    : text(std::move(text_)), fontSize(fontSize_), alignment(alignment_) {
    color = {0.2f, 0.2f, 0.2f, 1};
}

}  // namespace engine
