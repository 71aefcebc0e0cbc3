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
};

}  // namespace engine
