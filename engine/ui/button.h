#pragma once
// A push button: a click is a press and a release over the same interactable button. The state
// colours tint the target graphic (by default the Image or other Graphic on the same object):
// disabledColor while not interactable, pressedColor while held, normalColor otherwise.
// On-screen pedals read pressed() / EventSystem::isHeld or listen to onDown / onUp.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/image/texture.h"
#include "engine/ui/selectable.h"

namespace engine {

class Graphic;
class Text;

class Button : public Selectable {
public:
    Button();

    MulticastEvent<> onClick;
    MulticastEvent<> onDown;  // press began on the interactable button
    MulticastEvent<> onUp;    // that press ended (released anywhere, or cancelled)

    Ref<Graphic> targetGraphic;  // empty: the Graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // The first Text below the button (its caption), or nullptr.
    Text* captionText() const;
    Graphic* graphic() const;
    // Applies the state colour now (it is also applied every frame and on every state change).
    void refreshTint();

protected:
    void onEnable() override { refreshTint(); }
    void update() override { refreshTint(); }
    void pointerPressed(Vec2 canvasPoint) override;
    void pointerReleased(Vec2 canvasPoint, bool over) override;
    void pointerCancelled() override;
};

}  // namespace engine
