/*
 * Translates SDL events into Input calls. handle() takes one event at a time: keys, mouse and
 * touches are forwarded at once, and controller events go to the open, close, axis and button
 * helpers. Tilt is different: handle() only remembers whether Q and E are down, and update(), run
 * once after the frame's events, turns that or a controller's accelerometer into an acceleration.
 * Pointer positions are scaled with the sizes from setSizes(), so those must be current before
 * events are handled. Open controllers are owned by a map keyed by SDL's instance id.
 */
#include "engine/window/sdl_input_bridge.h"

#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/io/log.h"

namespace engine {

namespace {
// A fraction of full deflection. Values past it are not rescaled, so output jumps from 0 to about
// 0.15 at the edge.
constexpr float kStickDeadZone = 0.15f;
// Standard gravity in m/s²; SDL reports accelerometer data in m/s², and dividing by this gives g.
constexpr float kGravity = 9.80665f;

// Maps a raw axis to -1..1, with small deflections read as 0: a raw 4915 gives 0, while 16384
// gives about 0.5.
float stick(Sint16 raw) {
    float v = static_cast<float>(raw) / 32767.0f;
    if (std::abs(v) < kStickDeadZone) return 0;
    // The raw range is lopsided: -32768 / 32767 falls just below -1, so only the negative end
    // needs a clamp.
    return v < -1 ? -1 : v;
}

// The named buttons a controller button holds: one for driving, one for the menus where it has one.
std::vector<const char*> buttonNames(Uint8 button) {
    // An unlisted button yields an empty list, so button() then sets nothing.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return {"Submit"};
        case SDL_CONTROLLER_BUTTON_B: return {"Handbrake", "Cancel"};
        case SDL_CONTROLLER_BUTTON_X: return {"Boost"};
        case SDL_CONTROLLER_BUTTON_Y: return {"Camera"};
        case SDL_CONTROLLER_BUTTON_START: return {"Pause"};
        case SDL_CONTROLLER_BUTTON_BACK: return {"Reset Position"};
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return {"Reset Rotation"};
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return {"Menu Up"};
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return {"Menu Down"};
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return {"Menu Left"};
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return {"Menu Right"};
        default: return {};
    }
}
}  // namespace

SdlInputBridge::~SdlInputBridge() {
    // The map holds the open handles, so whatever closeController() has not already closed and
    // erased is closed here.
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
}

SdlInputBridge::SdlInputBridge() { Input::setKeyboardAttached(true); }

void SdlInputBridge::setSizes(int drawableW, int drawableH, int windowW, int windowH) {
    drawW_ = drawableW;
    drawH_ = drawableH;
    // A window size of zero or less is replaced by the drawable size, which makes the scale in
    // pointer() 1.
    winW_ = windowW > 0 ? windowW : drawableW;
    winH_ = windowH > 0 ? windowH : drawableH;
}

Key SdlInputBridge::translate(SDL_Keycode k) {
    // The range checks rely on SDL's letters, digits and F keys being consecutive, and on Key
    // listing them in the same order: SDLK_c is 2 past SDLK_a, so it becomes Key::A + 2.
    // Reordering Key would break this silently.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        // Key::None tells handle() that there is no key to set.
        default: return Key::None;
    }
}

void SdlInputBridge::pointer(float windowX, float windowY, bool down, int pointerId) {
    // Window coordinates (top-left origin) to drawable pixels with the origin at the bottom-left.
    float x = windowX * static_cast<float>(drawW_) / static_cast<float>(winW_);
    // Flipping y must use the drawable height, after scaling. With a 1280 x 720 window on a 2560 x
    // 1440 drawable, (320, 180) becomes (640, 1440 - 360 = 1080).
    float y = static_cast<float>(drawH_) - windowY * static_cast<float>(drawH_) / static_cast<float>(winH_);
    Input::setPointer({x, y}, down, pointerId);
}

bool SdlInputBridge::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is consumed without effect: the key is already down, and only real
            // presses and releases may change its state.
            if (e.key.repeat) return true;
            const bool down = e.type == SDL_KEYDOWN;
            // Q and E are recorded for update() and still go through translate() below, so they
            // also count as ordinary letter keys.
            if (e.key.keysym.sym == SDLK_q) tiltLeft_ = down;
            if (e.key.keysym.sym == SDLK_e) tiltRight_ = down;
            Key k = translate(e.key.keysym.sym);
            if (k != Key::None) Input::setKey(k, down);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // touches arrive as fingers too
            // The mouse is pointer 0. Motion events go out with the remembered button state, so
            // moving while the left button is held reads as a drag and otherwise as a hover.
            pointer(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), mouseDown_, 0);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = down;
                pointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y), down, 0);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                Input::setMouseButton(1, down);
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                Input::setMouseButton(2, down);
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) {
                // Motion or release of a finger whose press was not recorded is dropped, so only a
                // press can create a pointer.
                if (e.type != SDL_FINGERDOWN) return true;
                int id = 1;
                // Finds the lowest id from 1 up that no held finger uses; 0 stays with the mouse.
                // If fingers 1 and 2 are down and 1 lifts, the next finger gets 1 again. The break
                // comes before ++id, so id is still the free one.
                for (bool taken = true; taken; ++id) {
                    taken = false;
                    for (auto& [f, p] : fingers_) taken |= p == id;
                    if (!taken) break;
                }
                it = fingers_.emplace(e.tfinger.fingerId, id).first;
            }
            const bool down = e.type != SDL_FINGERUP;
            // SDL gives finger positions as 0..1 fractions of the window, so they are scaled to
            // window coordinates before pointer() converts them.
            pointer(e.tfinger.x * static_cast<float>(winW_), e.tfinger.y * static_cast<float>(winH_), down, it->second);
            // Erased only after the release was sent, since that call still needs the id; from
            // here the id can be reused.
            if (!down) fingers_.erase(it);
            return true;
        }
        // For an added device, which is a device index; for a removed one it is the instance id.
        // The two are not interchangeable.
        case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: closeController(e.cdevice.which); return true;
        case SDL_CONTROLLERAXISMOTION: axis(e.caxis); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: button(e.cbutton); return true;
        default: return false;
    }
}

void SdlInputBridge::openController(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::warning(std::string("Controller could not be opened: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL counts opens of the same device, so closing here undoes just the extra open and leaves
    // the stored handle usable.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(c);
        return;
    }
    controllers_[id] = c;
    // The sensor is off until enabled; update() later reads only controllers where this succeeded.
    const bool accel = SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL) == SDL_TRUE &&
                       SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
    const char* name = SDL_GameControllerName(c);
    Log::info(std::string("Controller connected: ") + (name ? name : "unnamed") + (accel ? " (with accelerometer)" : ""));
}

void SdlInputBridge::closeController(SDL_JoystickID id) {
    auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    // A controller that is gone sends no further axis events, so its last deflection would
    // otherwise stay in force.
    for (const char* a : {"Horizontal", "Vertical", "Look X", "Look Y"}) Input::setAxisValue(a, 0);
    triggerGas_ = triggerBrake_ = 0;
    Log::info("Controller disconnected");
}

void SdlInputBridge::axis(const SDL_ControllerAxisEvent& e) {
    // Triggers pass through the same dead zone; SDL reports them from 0 to 32767, so they give
    // 0..1.
    const float v = stick(e.value);
    switch (e.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: Input::setAxisValue("Horizontal", v); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: Input::setAxisValue("Look X", v); break;
        // SDL's stick y grows downward; the sign is turned so that up is positive.
        case SDL_CONTROLLER_AXIS_RIGHTY: Input::setAxisValue("Look Y", -v); break;
        // Triggers are the pedals: right accelerates, left brakes and reverses.
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: triggerGas_ = v; Input::setAxisValue("Vertical", triggerGas_ - triggerBrake_); break;
        // Both pedals share one axis, so each event recomputes it from both stored values: gas 1
        // with brake 0.25 gives 0.75, and both fully pressed give 0.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: triggerBrake_ = v; Input::setAxisValue("Vertical", triggerGas_ - triggerBrake_); break;
        default: break;
    }
}

void SdlInputBridge::button(const SDL_ControllerButtonEvent& e) {
    // One press can set several names: B sets both Handbrake and Cancel.
    for (const char* name : buttonNames(e.button)) Input::setButtonValue(name, e.state == SDL_PRESSED);
}

// The first controller that delivers a reading decides the acceleration and ends the call; the
// tilt keys count only when none does.
void SdlInputBridge::update() {
    for (auto& [id, c] : controllers_) {
        if (SDL_GameControllerIsSensorEnabled(c, SDL_SENSOR_ACCEL) != SDL_TRUE) continue;
        float a[3] = {0, 0, 0};
        if (SDL_GameControllerGetSensorData(c, SDL_SENSOR_ACCEL, a, 3) != 0) continue;
        // Controller axes (x right, y up, z toward the player) held like a landscape phone, in g.
        Input::setAcceleration({a[0] / kGravity, a[2] / kGravity, -a[1] / kGravity});
        return;
    }
    // Holding both keys cancels out and counts as no tilt.
    const bool tilting = tiltLeft_ != tiltRight_;
    if (tilting) {
        // Right edge down reads as positive x.
        const float x = tiltRight_ ? 0.5f : -0.5f;
        // z is chosen to keep the vector at length 1: x = 0.5 gives z of about -0.866, a lean of
        // 30 degrees.
        Input::setAcceleration({x, 0, -std::sqrt(1 - x * x)});
    } else if (tiltWasActive_) {
        // Sent once, on the frame the tilt ends, to bring the reading back to level; after that
        // the acceleration is left alone.
        Input::setAcceleration({0, 0, -1});
    }
    tiltWasActive_ = tilting;
}

}  // namespace engine
