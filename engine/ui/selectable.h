#pragma once
// Base of the UI controls that take pointer input (Button, Slider, Toggle, ScrollRect). The
// EventSystem sends a pointer press to the nearest selectable at or above the topmost graphic hit;
// the press, drags and release then go to that same selectable. Points are in the selectable's
// canvas units.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Graphic;
class RectTransform;
class EventSystem;

class Selectable : public Component {
public:
    bool interactable = true;
    // An on-screen pedal or arrow: a finger held on it that slides onto another slide-through
    // control lets go of this one and presses that one (see EventSystem).
    bool slideThrough = false;

    // Takes input now: interactable, active and enabled, and every CanvasGroup above allows it.
    bool isInteractable() const;
    // Held down by a pointer that pressed it and is still over it (for drawing the pressed look).
    bool pressed() const;
    RectTransform* rectTransform() const;

    // A timed lock, in real time: the control still takes taps but holds back what they do until
    // the lock ends (a Button makes the click it was given meanwhile on its next update), and
    // shows itself locked with the seconds left. Locking a locked control keeps the earlier end,
    // so the first deadline set is the one that ends it; unlock() ends it now.
    void lockFor(double seconds);
    void unlock() { lockedUntil_ = -1; }
    bool locked() const;
    double lockSecondsLeft() const;  // 0 when not locked

protected:
    friend class EventSystem;
    // A press that started on this selectable; only sent while isInteractable().
    virtual void pointerPressed(Vec2 /*canvasPoint*/) {}
    virtual void pointerDragged(Vec2 /*canvasPoint*/) {}
    // `over`: the pointer was released over this selectable (a click for buttons and toggles).
    virtual void pointerReleased(Vec2 /*canvasPoint*/, bool /*over*/) {}
    // The press was taken away (a drag handed to an enclosing ScrollRect, or the control became
    // hidden or non-interactable while held).
    virtual void pointerCancelled() {}
    // True for controls that consume drags themselves; others hand a drag to the nearest
    // ScrollRect above them once it moves past the drag threshold.
    virtual bool handlesDrag() const { return false; }

private:
    double lockedUntil_ = -1;  // unscaled time; negative: not locked
};

}  // namespace engine
