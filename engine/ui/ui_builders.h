#pragma once
// Short authoring of UI trees in scene builders:
//
//   Canvas* canvas = ui::makeCanvas("Canvas");
//   Image* panel = ui::makePanel(canvas, "MainPanel");                      // full canvas
//   Button* play = ui::makeButton(panel, "PlayButton", "Play", ui::Layout::centered(0, -40, 300, 90));
//   play->onClick += [] { Scenes::load("Level1"); };
//   Text* coins = ui::makeText(panel, "Coins", "0", ui::Layout::anchored({1, 1}, {-20, -20}, {200, 50}));
//
// `parent` is any UI object (a SceneObject, or any component on one: Canvas*, Image*, Button*...).
// Every made object gets a RectTransform with the layout given. Returned pointers are valid while
// the object lives; keep a Ref across frames.
#include <memory>
#include <string>

#include "engine/image/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layout.h"

namespace engine {
class Scene;
}

namespace engine::ui {

struct UiParent {
    SceneObject* object;
    UiParent(SceneObject* o) : object(o) {}            // NOLINT: implicit on purpose
    UiParent(SceneObject& o) : object(&o) {}           // NOLINT
    UiParent(const Component* c) : object(c ? &c->object() : nullptr) {}  // NOLINT
};

namespace colors {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kClear{0, 0, 0, 0};
inline constexpr Color kPanel{0, 0, 0, 0.6f};
inline constexpr Color kButton{0.95f, 0.95f, 0.95f, 1};
inline constexpr Color kText{0.2f, 0.2f, 0.2f, 1};
inline constexpr Color kTrack{0.25f, 0.25f, 0.25f, 1};
inline constexpr Color kFill{0.3f, 0.7f, 1.0f, 1};
}  // namespace colors

// A root canvas in the scene being built (or the active scene); under `parent` when given.
Canvas* makeCanvas(const std::string& name, int sortingOrder = 0, SceneObject* parent = nullptr);
Canvas* makeCanvas(Scene& scene, const std::string& name, int sortingOrder = 0);

// An empty container.
RectTransform* makeObject(UiParent parent, const std::string& name, const Layout& layout = Layout::fill());
// A plain colour rectangle (an Image without sprite), raycast target: it blocks what is under it.
Image* makePanel(UiParent parent, const std::string& name, const Layout& layout = Layout::fill(),
                 Color color = colors::kPanel);
Image* makeImage(UiParent parent, const std::string& name, std::shared_ptr<Sprite> sprite, const Layout& layout,
                 Color color = colors::kWhite);
RawImage* makeRawImage(UiParent parent, const std::string& name, std::shared_ptr<Texture> texture,
                       const Layout& layout);
// Not a raycast target: labels never block clicks.
Text* makeText(UiParent parent, const std::string& name, const std::string& text, const Layout& layout,
               int fontSize = 24, TextAlignment alignment = TextAlignment::MiddleCenter, Color color = colors::kText);
// Object `name` with an Image (the tint target) and a Button; child "Text" with the caption.
Button* makeButton(UiParent parent, const std::string& name, const std::string& caption, const Layout& layout,
                   Color color = colors::kButton);
// Object `name` with a Slider; children "Background" (track Image), "Fill" and "Handle".
Slider* makeSlider(UiParent parent, const std::string& name, const Layout& layout, float minValue = 0,
                   float maxValue = 1, float value = 0);
// Object `name` with a Toggle; children "Background" (box), its child "Checkmark", and "Label"
// (a raycast target, so tapping the label flips the toggle).
Toggle* makeToggle(UiParent parent, const std::string& name, const std::string& label, const Layout& layout,
                   bool isOn = false);
// Object `name` with a viewport Image and a ScrollRect; child "Content", `contentHeight` high.
ScrollRect* makeScrollView(UiParent parent, const std::string& name, const Layout& layout, float contentHeight,
                           Color color = colors::kPanel);

}  // namespace engine::ui
