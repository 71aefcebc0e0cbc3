/*
 * Builds a hidden frame from four thin strips and hands it, with the back button names and the
 * object to skip, to a KeyboardMenu component on the same canvas.
 */
#include "assets/scenes/keyboard_focus.h"

#include "engine/ui/canvas.h"
#include "engine/ui/ui_builders.h"
#include "menus/keyboard_menu.h"

using namespace engine;
using namespace engine::ui;

KeyboardMenu* addKeyboardFocus(Canvas& canvas, std::vector<std::string> backButtons, SceneObject* skip) {
    constexpr Color kFocus{1, 0.84f, 0.2f, 1};
    constexpr float kEdge = 5;
    RectTransform* frame = makeObject(&canvas, "FocusFrame", Layout::centered(0, 0, 100, 100));
    // The strips are anchored to the frame's sides, so resizing the frame leaves them 5 units
    // thick.
    const Layout edges[] = {Layout::stretch({0, 1}, {1, 1}, {0, -kEdge}, {0, 0}),
                            Layout::stretch({0, 0}, {1, 0}, {0, 0}, {0, kEdge}),
                            Layout::stretch({0, 0}, {0, 1}, {0, 0}, {kEdge, 0}),
                            Layout::stretch({1, 0}, {1, 1}, {-kEdge, 0}, {0, 0})};
    // Taps must reach the control inside the frame.
    for (const Layout& edge : edges) makePanel(frame, "Edge", edge, kFocus)->raycastTarget = false;
    frame->object().setActive(false);
    auto* menu = canvas.object().addComponent<KeyboardMenu>();
    menu->frame = &frame->object();
    menu->skip = skip;
    menu->backButtons = std::move(backButtons);
    return menu;
}
