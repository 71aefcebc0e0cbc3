#pragma once
// Pointer input for the UI: hit-testing and routing presses, drags and releases to selectables.
//
// Feeding: the Input service forwards every pointer change it is fed (Input::setPointer, and the
// input script's pointer lines) to the *Screen functions below from its beginFrame hook, in the
// order they were fed. Nothing else needs to feed the EventSystem; tests may call it directly.
//
// Coordinates: "screen" is pixels with the origin at the bottom-left, y up; a "canvas point" uses
// the standard canvas mapping (Canvas::standardToScreen), which is the canvas' own units for every
// canvas that keeps the default reference resolution and match.
//
// Hit-testing finds the topmost raycastable graphic under the point (UiDrawList order, respecting
// ScrollRect clipping); the press goes to the nearest Selectable at or above it. If that selectable
// is not interactable the press is swallowed, so a hidden or disabled control never reacts and an
// opaque panel over buttons blocks them.
//
// Fingers: every pointer id is a finger of its own, so two thumbs hold two controls at once. A
// finger that goes down on a slide-through control (Selectable::slideThrough: the pedals and
// arrows), or on no control at all, follows what is under it: sliding off a control releases
// it (onUp, no click) and sliding onto a slide-through control presses that one. followFingers()
// re-checks every such finger once a frame (the Input service calls it), so a surface that opens
// over a held pedal lets go of it, and the pedal is pressed again when the surface goes.
#include <string>

#include "engine/core/math.h"

namespace engine {

class Button;
class Graphic;
class SceneObject;
class Selectable;

class EventSystem {
public:
    static void pointerDownScreen(Vec2 screen, int pointerId = 0);
    static void pointerMoveScreen(Vec2 screen, int pointerId = 0);
    static void pointerUpScreen(Vec2 screen, int pointerId = 0);
    static void pointerDown(Vec2 canvasPoint, int pointerId = 0);
    static void pointerMove(Vec2 canvasPoint, int pointerId = 0);
    static void pointerUp(Vec2 canvasPoint, int pointerId = 0);

    // An instant press and release at one point, on a pointer of its own (held pointers are left
    // alone). Returns the selectable that took it (a button clicked, a toggle flipped, a slider
    // set), or nullptr when nothing interactable is there.
    static Selectable* clickAt(Vec2 canvasPoint);
    static Selectable* clickAtScreen(Vec2 screen);
    // Clicks the centre of the object's RectTransform through the same hit-test, so a covered
    // object is not clicked (whatever covers it may be). nullptr also when it has no RectTransform.
    static Selectable* clickObject(SceneObject& object);
    // The topmost active, enabled Button whose caption (a Text below it) equals `caption`.
    static Button* findButtonByCaption(const std::string& caption);

    static Graphic* raycast(Vec2 screen);
    // The selectable a press at this point would go to (interactable or not), or nullptr.
    static Selectable* selectableAt(Vec2 screen);
    // A pointer that went down on some UI graphic and is still down: gameplay ignores it.
    static bool isPointerOverUi(int pointerId = 0);
    // Some pointer pressed it, is still down and still over it, and it is interactable.
    static bool isHeld(const Selectable& selectable);

    // Canvas units a pointer must travel before a press on a non-dragging control turns into a
    // scroll of the enclosing ScrollRect.
    static constexpr float kDragThreshold = 10.0f;

    // Forgets every pointer (a new boot).
    static void reset();
    static void followFingers();

private:
    static void followFinger(int pointerId);
    // Ends a press; returns the selectable that took a release over it.
    static Selectable* release(int pointerId, Vec2 screen);
};

}  // namespace engine
