#pragma once
// A push button: a click is a press and a release over the same interactable button. The state
// colours tint the target graphic (by default the Image or other Graphic on the same object):
// disabledColor while not interactable or locked, pressedColor while held, normalColor otherwise.
// While locked (Selectable::lockFor) a badge on its corner counts down the seconds left, and a click
// made meanwhile is made when the lock ends, unless the button has gone or been switched off.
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
    MulticastEvent<> onDown;  // press began on the interactable button, not locked
    MulticastEvent<> onUp;    // that press ended (released anywhere, or cancelled)

    Ref<Graphic> targetGraphic;  // empty: the Graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static constexpr const char* kCountdownName = "LockCountdown";

    // The first Text below the button (its caption), or nullptr; never the lock's countdown.
    Text* captionText() const;
    Graphic* graphic() const;
    // Applies the state colour now (it is also applied every frame and on every state change).
    void refreshTint();
    // A click made during the lock that waits for its end.
    bool clickHeld() const { return clickHeld_; }

protected:
    void onEnable() override { refreshTint(); }
    void onDisable() override;
    void update() override;
    void pointerPressed(Vec2 canvasPoint) override;
    void pointerReleased(Vec2 canvasPoint, bool over) override;
    void pointerCancelled() override;

private:
    void showCountdown();
    void endPress();

    bool clickHeld_ = false;
    bool downSent_ = false;  // onDown went out for the press under way: onUp follows it
    Ref<Text> countdown_;
};

}  // namespace engine
