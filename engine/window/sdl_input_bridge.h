#pragma once
// Turns SDL events into the engine's input feed: keys, the mouse and touches as pointers,
// game controllers (sticks, triggers as pedals, buttons, the accelerometer when there is one)
// and Q/E as a tilt of the phone.
#include <SDL2/SDL.h>

#include <map>

#include "engine/input/key.h"

namespace engine {

class SdlInputBridge {
public:
    // A window has a keyboard: the game may tell the player its keys.
    SdlInputBridge();
    SdlInputBridge(const SdlInputBridge&) = delete;
    SdlInputBridge& operator=(const SdlInputBridge&) = delete;
    ~SdlInputBridge();

    // Pixel size of the drawable and of the window (they differ on high-density screens).
    void setSizes(int drawableW, int drawableH, int windowW, int windowH);
    // True when the event was input (consumed).
    bool handle(const SDL_Event& e);
    // Once per frame, after the events: the tilt keys and controller sensors.
    void update();
    static Key translate(SDL_Keycode key);

private:
    void pointer(float windowX, float windowY, bool down, int pointerId);
    void openController(int deviceIndex);
    void closeController(SDL_JoystickID id);
    void axis(const SDL_ControllerAxisEvent& e);
    void button(const SDL_ControllerButtonEvent& e);

    int drawW_ = 1280, drawH_ = 720, winW_ = 1280, winH_ = 720;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    float triggerGas_ = 0, triggerBrake_ = 0;
    bool tiltLeft_ = false, tiltRight_ = false, tiltWasActive_ = false;
};

}  // namespace engine
