#pragma once
// The game's widget look: rounded buttons with a gloss and an icon beside the caption, and the
// icons themselves, drawn once at start-up as white-on-clear sprites to be tinted.
#include <memory>
#include <string>
#include <vector>

#include "engine/image/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"

enum class Icon {
    None, Coin, Lock, Pause, Camera, Reset, Play, Left, Right, Gear, Star, Home, Exit, Nitro, Car, Grid, Flag, Wheel, Dot,
};

namespace ui_style {

inline constexpr engine::Color kLight{0.96f, 0.97f, 1, 1};
inline constexpr engine::Color kGold{1, 0.82f, 0.2f, 1};
inline constexpr engine::Color kCard{0.05f, 0.07f, 0.13f, 0.88f};

std::shared_ptr<engine::Sprite> iconSprite(Icon icon);
// A rounded rectangle, white above and a shade darker below, for buttons (tinted by their colour).
std::shared_ptr<engine::Sprite> roundedSprite();
// Rounded corners for cards and panels, small at any size.
std::shared_ptr<engine::Sprite> cardSprite();
// Gives a panel built elsewhere (a package's) the game's look: `cards` get cardSprite(), the
// buttons roundedSprite(); paths are below `root`, missing ones are skipped.
void restyle(engine::SceneObject& root, const std::vector<std::string>& cards, const std::vector<std::string>& buttons);

// A button in the game's look: rounded, `color` with a gloss on its upper half, a bold caption
// (the child "Text") and, when given, `icon` before the caption.
engine::Button* button(engine::ui::UiParent parent, const std::string& name, const std::string& caption,
                       const engine::ui::Layout& layout, engine::Color color, Icon icon = Icon::None,
                       int fontSize = 30);
// A rounded card (a raycast target, so it blocks what lies under it).
engine::Image* card(engine::ui::UiParent parent, const std::string& name, const engine::ui::Layout& layout,
                    engine::Color color = kCard);
engine::Image* iconImage(engine::ui::UiParent parent, const std::string& name, Icon icon,
                         const engine::ui::Layout& layout, engine::Color color = kLight);
// The caption made with a button (found also while the button's panel is hidden).
engine::Text* captionOf(engine::Button* b);

}  // namespace ui_style
