#pragma once
// The input devices as the game reads them: keys, named axes and buttons, the pointer (mouse or
// touches), the accelerometer.
//
// Feeding (windowed player, input script, tests): the set* functions below queue changes; the
// beginFrame hook applies them in order at the start of the next frame, so a key or button
// pressed and released between two frames still reads as down and up in that frame. Pointer
// changes are also forwarded, in the same order, to the EventSystem (which is how the UI gets its
// pointer events; nothing else feeds it), and every frame lets the EventSystem re-check what lies
// under each held finger. Feed from the main thread only.
//
// Frame semantics: getKeyDown / getKeyUp (and the Button / MouseButton variants) are true only
// during the frame whose beginFrame applied the change, until the next frame begins.
//
// Installation: Input::install() registers the beginFrame hook. It is idempotent and every Input
// function (and InputScript) calls it, so nothing has to; the windowed player may call it right
// after Engine::boot. Shutdown drops the hooks, and the first install after that starts from a
// clean state (keys up, pointers gone, feeders cleared, EventSystem reset).
//
// Named axes (values -1..1):
//   "Horizontal"  Left/Right arrows, A/D        smoothed: moves toward the raw value at 3 units/s,
//   "Vertical"    Up/Down arrows, W/S           returns to 0 at 3 units/s, snaps to 0 on reversal
//   "Mouse X/Y"   pointer 0 movement this frame, 0.1 per screen pixel (not smoothed)
//   "Look X/Y"    Mouse X/Y plus the right stick
// setAxisValue(name, v) adds an analog value (a controller stick) to a named axis, unsmoothed;
// it may also create axes of any other name. Named buttons:
//   "Reset Rotation" R, "Reset Position" Backspace, "Handbrake" Space, "Boost" LeftShift/RightShift,
//   "Camera" C, "Pause" P/Escape, "Submit" Return, "Cancel" Escape,
//   "Menu Up" / "Menu Down" / "Menu Left" / "Menu Right" the arrows
// setButtonValue(name, down) holds a named button from a controller.
//
// keyboardAttached(): the front end has a keyboard (the windowed player says so); the game then
// tells the player its keys.
//
// Covering surfaces: setCoverQuery names a function that says what covers the game now (a
// full-screen ad, a house-ad scene, a dialog), "" when nothing does. While something covers it,
// every read below sees the devices at rest: no key, button, axis, mouse button, touch or tilt,
// so nothing behind the surface acts on input. The surface on top still gets the pointer (the
// EventSystem's hit test finds it first) and the focus navigation of the UI, which also
// hit-tests, reads its keys through getButtonDownOnTop (overlays above everything: getKeyDownOnTop).
//
// Acceleration: the device's gravity in g, device axes with the phone in landscape: x along the
// long edge (to the right), y along the short edge (up the screen), z out of the screen. Default
// (0, 0, -1): held level, screen facing up. Tilting the right edge down makes x positive (gravity
// pulls toward that edge), which the game's tilt steering turns into steering to the right.
#include <string>

#include "engine/core/math.h"
#include "engine/input/key.h"

namespace engine {

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin bottom-left
};

class Input {
public:
    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    static bool getKeyUp(Key key);

    static float getAxis(const std::string& name);
    static float getAxisRaw(const std::string& name);
    static bool getButton(const std::string& name);
    static bool getButtonDown(const std::string& name);
    static bool getButtonUp(const std::string& name);

    static Vec2 mousePosition();  // pointer 0, screen pixels, origin bottom-left
    static bool getMouseButton(int button);  // 0: pointer 0 (left button or first touch)
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static int touchCount();  // pointers currently down
    static Touch touch(int index);  // 0 <= index < touchCount(), in order of going down

    static Vec3 acceleration();
    static bool keyboardAttached();

    static void setCoverQuery(std::string (*query)());
    // What covers the game now ("" when nothing, or when no query is set).
    static std::string coveredBy();
    // getButtonDown and getKeyDown for whatever is on top, covered or not: for UI navigation that
    // hit-tests and for overlays drawn over everything (the ad timeline).
    static bool getButtonDownOnTop(const std::string& name);
    static bool getKeyDownOnTop(Key key);
    static void setKeyboardAttached(bool attached);

    // Device feed.
    static void setKey(Key key, bool down);
    // Pointer `pointerId` at `screenPos` (pixels, origin bottom-left), down or up. A position change
    // is a move; a down/up change is a press/release at that position. Pointer 0 is the mouse.
    static void setPointer(Vec2 screenPos, bool down, int pointerId = 0);
    static void setMouseButton(int button, bool down);  // buttons 1, 2 (0 is the pointer)
    static void setAcceleration(Vec3 gravity);
    static void setAxisValue(const std::string& name, float value);
    static void setButtonValue(const std::string& name, bool down);
    // Releases every key, button and pointer (the window lost focus).
    static void releaseAll();

    static void install();
    // Runs `feeder` at the start of every beginFrame, before the queued changes are applied (the
    // input script uses it). Cleared by the first install after a boot.
    static void addFeeder(void (*feeder)());
};

}  // namespace engine
