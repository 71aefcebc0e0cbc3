// "MySceneMobile": every course (hidden until chosen), the skies, the level manager, the car
// spawner with the HUD, and the autopilot when the player setting asks for it.
#include <cstdio>
#include <string>
#include <tuple>

#include "assets/scenes/click_sound.h"
#include "assets/scenes/game_scenes.h"
#include "assets/scenes/keyboard_focus.h"
#include "assets/scenes/native_panels.h"
#include "assets/scenes/promo_icons.h"
#include "assets/scenes/ui_style.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "engine/render/camera.h"
#include "engine/ui/lies_over.h"
#include "engine/ui/ui_builders.h"
#include "gameplay/controls/autopilot.h"
#include "gameplay/cameras/cam_changer.h"
#include "gameplay/hud/canvas_control.h"
#include "gameplay/triggers/check_point.h"
#include "gameplay/triggers/complete.h"
#include "gameplay/course/course_builder.h"
#include "gameplay/course/course_sky.h"
#include "gameplay/triggers/detach.h"
#include "gameplay/triggers/detection.h"
#include "gameplay/vehicle/driven_car.h"
#include "gameplay/hud/hud_keys.h"
#include "gameplay/hud/hud_message.h"
#include "gameplay/hud/hud_readouts.h"
#include "gameplay/hud/tilt_indicator.h"
#include "gameplay/controls/mobile_input_wheel.h"
#include "engine/io/prefs.h"
#include "sdk/pref_keys.h"
#include "gameplay/triggers/hurdle_failed.h"
#include "gameplay/flow/level_manager.h"
#include "gameplay/flow/gameplay_prefab.h"
#include "gameplay/decoration/spinner.h"
#include "gameplay/decoration/swinger.h"
#include "gameplay/flow/level_player_prefab.h"
#include "gameplay/controls/mobile_input.h"
#include "gameplay/triggers/flip_ramp.h"
#include "gameplay/triggers/nos.h"
#include "gameplay/hud/stunts_calculator.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Authors the driving scene: it builds the courses and skies, the car spawner and chase camera,
// and the whole HUD, and wires them together through LevelManager, CanvasControl, MobileInput and
// Autopilot. Courses come from files and go into the manager's level list, with a matching path
// list for the autopilot. HUD buttons hold Refs to those components and call them when pressed,
// while the texts, badges and panels are handed over for the components to update. Build order
// matters, because later steps read pointers that earlier ones stored, such as the manager's
// MobileInput and stunt handler.
constexpr int kLevelCount = 16;
constexpr Color kWhiteText{1, 1, 1, 1};
constexpr Color kGoldText{1, 0.82f, 0.25f, 1};
constexpr Color kStuntCard{0.08f, 0.1f, 0.18f, 0.85f};

// The "courses_dir" setting replaces the whole folder; otherwise it is "/courses" under the
// configured assets folder, or under "assets" when that is empty as well. The file name brings its
// own leading slash, so a configured folder needs none at its end. Level 3 with nothing configured
// gives "assets/courses/level_03.course".
std::string courseFile(int level) {
    std::string dir = PlayerSettings::get("courses_dir");
    if (dir.empty()) {
        const std::string& assets = Engine::config().assetsDir;
        dir = (assets.empty() ? std::string("assets") : assets) + "/courses";
    }
    char name[32];
    std::snprintf(name, sizeof name, "/level_%02d.course", level);
    return dir + name;
}

void spin(SceneObject& o, float degreesPerSecond) {
    auto* r = o.addComponent<Rotator>();
    r->speed = degreesPerSecond;
    r->ForwardY = true;
}

// There and back by `degrees` about `axis`, one sweep each half period.
void swing(SceneObject& o, const std::string& axis, float degrees, float period) {
    auto* h = o.addComponent<HorizontalRotation>();
    Vec3 e = o.transform().localEulerAngles();
    // The target is absolute, so the sweep is measured from the angle the object already has: an
    // object standing at 10 with degrees 20 swings to 30. It must therefore be turned into place
    // before this runs. An axis other than "x" or "y" reads the z angle.
    float start = axis == "x" ? e.x : axis == "y" ? e.y : e.z;
    h->axis = axis;
    h->value = start + degrees;
    // A period of 3 gives sweeps of 1.5; the floor of 0.2 keeps a zero or tiny period from
    // producing a sweep of no length.
    h->time = std::max(0.2f, period / 2);
    h->easeType = platform::EaseType::EaseInOutSine;
}

// The trigger components of each course element; the spawn marker goes to the level record.
CourseHooks courseHooks(Level& level) {
    // Each hook attaches the component that gives a course element its behaviour once the builder
    // has made its object. The spawn hook keeps a reference to the caller's level, so that Level
    // must stay alive and in place until building is over.
    CourseHooks hooks;
    // Finish, fail and coin objects all get the same Detection with no argument from here, so
    // nothing set in these hooks tells them apart.
    hooks.onFinish = [](SceneObject& o) { o.addComponent<Detection>(); };
    hooks.onFail = [](SceneObject& o) { o.addComponent<Detection>(); };
    hooks.onCoin = [](SceneObject& o) {
        o.addComponent<Detection>();
        spin(o, 120);
    };
    hooks.onCheckpoint = [](SceneObject& o, int number) { o.addComponent<CheckPoint>()->number = number; };
    hooks.onHurdle = [](SceneObject& o, const CourseElement&) { o.addComponent<HurdleFailed>(); };
    hooks.onSlowMotion = [](SceneObject& o) { o.addComponent<Detach>(); };
    hooks.onRelease = [](SceneObject& o) { o.addComponent<Complete>(); };
    hooks.onCameraZone = [](SceneObject& o, float distance, float height) {
        auto* zone = o.addComponent<CamChanger>();
        zone->distance = distance;
        zone->height = height;
    };
    hooks.onNitro = [](SceneObject& o) { o.addComponent<nos>(); };  // its facing is the push direction
    hooks.onFlipRamp = [](SceneObject& o, const CourseElement& e) {
        auto* ramp = o.addComponent<FlipRamp>();
        ramp->rollsLeft = e.word == "right";
        // The ground height is taken from the course element's own position, not from the object
        // that carries the ramp component.
        ramp->groundLevel = e.position().y;
    };
    hooks.onDecor = [](SceneObject& o, const CourseElement& e) {
        // "spinner" is the one word with its own case; any other decoration word becomes a swing
        // about x. The same element number, 4, is a speed for the first and an angle for the
        // second.
        if (e.word == "spinner") {
            auto* rotor = o.addComponent<ObjectRotation>();
            rotor->speed = e.number(4, 90);
            rotor->z = true;
        } else {
            swing(o, "x", e.number(4, 20), e.number(5, 3));
        }
    };
    hooks.onSpawn = [&level](SceneObject& o) { level.Pos = &o; };
    return hooks;
}

// Makes one entry per level number, so that index i means the same level in the file name, the
// object name, the manager's m_level and the autopilot's paths. Nothing may skip an iteration, or
// the two lists would fall out of step with each other and with the files.
void buildLevels(Scene& scene, LevelManager& manager, Autopilot& autopilot) {
    SceneObject* levels = scene.createObject("Levels");
    for (int i = 0; i < kLevelCount; ++i) {
        Level level;
        std::optional<CourseData> course = CourseData::loadFile(courseFile(i));
        // The hooks write into the local level while build runs, which is why the level is copied
        // into the manager only at the end of the loop body. Copying it earlier would lose the
        // spawn marker.
        CourseBuilder builder(courseHooks(level));
        // A course that does not load still gets an empty object under the same name, so the
        // levels after it keep their numbers.
        SceneObject* root = course ? builder.build(*course, levels, "Level " + std::to_string(i))
                                   : SceneObject::create("Level " + std::to_string(i), levels);
        root->setActive(false);
        level.MissionObject = root;
        level.CamFlatEnable = i == LevelManager::kFreeDriveLevel;
        if (!level.Pos) level.Pos = SceneObject::create("FallbackSpawn", root);
        manager.m_level.push_back(level);
        autopilot.paths.push_back(builder.autopilotPath());
    }
    // Skies are stored in the order of CourseSky::names(), so an index into Skyboxes is also an
    // index into that list of names.
    for (const std::string& name : CourseSky::names()) manager.Skyboxes.push_back(CourseSky::look(name).sky);
}

// The driving controls use colours with alpha below 1 so that the road shows through them; the
// colours for the buttons on the full panels are opaque.
constexpr Color kPadColor{0.05f, 0.07f, 0.12f, 0.45f};
constexpr Color kGasColor{0.16f, 0.62f, 0.3f, 0.8f};
constexpr Color kBrakeColor{0.78f, 0.2f, 0.18f, 0.8f};
constexpr Color kBoostColor{0.1f, 0.62f, 0.8f, 0.8f};
constexpr Color kOrange{0.98f, 0.55f, 0.12f, 1};
constexpr Color kGreen{0.2f, 0.66f, 0.33f, 1};
constexpr Color kSlate{0.26f, 0.31f, 0.42f, 1};
constexpr Color kRed{0.82f, 0.22f, 0.2f, 1};
constexpr Color kMuted{0.72f, 0.77f, 0.87f, 1};

// Press and release are separate handlers on onDown and onUp, not one click, because a driving
// control has to act for as long as it is held. Captions shrink from 30 to 26 when they share the
// button with an icon.
Button* holdButton(UiParent parent, const std::string& name, const std::string& caption, const Layout& layout,
                   Color color, Icon icon, std::function<void()> down, std::function<void()> up) {
    Button* b = ui_style::button(parent, name, caption, layout, color, icon, icon == Icon::None ? 30 : 26);
    b->onDown += std::move(down);
    b->onUp += std::move(up);
    return b;
}

// A rounded badge with a small caption over its value (the value text is what the game updates).
Text* counterBadge(UiParent parent, const std::string& name, const std::string& caption, const std::string& value,
                   const Layout& layout, Icon icon, SceneObject** badgeOut = nullptr) {
    Image* badge = ui_style::card(parent, name, layout);
    badge->raycastTarget = false;
    float textLeft = 16;
    if (icon != Icon::None) {
        ui_style::iconImage(badge, "Icon", icon, Layout::anchored({0, 0.5f}, {12, 0}, {44, 44}), ui_style::kGold);
        // The icon starts at 12 and is 44 wide, so it ends at 56; text starting at 64 leaves a gap
        // of 8. Without an icon the text moves back to 16.
        textLeft = 64;
    }
    makeText(badge, "Caption", caption, Layout::stretch({0, 0.55f}, {1, 1}, {textLeft, 0}, {-12, -4}), 20,
             TextAlignment::MiddleLeft, kMuted);
    Text* shown = makeText(badge, name + "Value", value, Layout::stretch({0, 0}, {1, 0.62f}, {textLeft, 4}, {-12, 0}), 34,
                           TextAlignment::MiddleLeft, kWhiteText);
    shown->bold = true;
    // The return value is only the number's text. A caller that has to hide the whole badge, with
    // its caption and icon, asks for the badge object here; the others leave the pointer null.
    if (badgeOut) *badgeOut = &badge->object();
    return shown;
}

// The hold controls of the driving panel are all made here and not with holdButton directly, so
// each of them gets slideThrough.
Button* pedal(UiParent parent, const std::string& name, const std::string& caption, const Layout& layout, Color color,
             Icon icon, std::function<void()> down, std::function<void()> up) {
    Button* b = holdButton(parent, name, caption, layout, color, icon, std::move(down), std::move(up));
    b->slideThrough = true;
    return b;
}

// The steering wheel (kind Wheel) or steering pad (kind Pad) with its knob.
MobileInputWheel* steeringControl(UiParent parent, const std::string& name, MobileInputWheel::Kind kind,
                                  const Layout& layout, MobileInput& input) {
    // The two kinds differ in looks and knob size but share one component, which sits on the face.
    // The layout needs a real size in sizeDelta, since the pad's knob height and the wheel's spoke
    // lengths are worked out from it.
    Image* face = kind == MobileInputWheel::Kind::Wheel
                      ? makeImage(parent, name, ui_style::iconSprite(Icon::Wheel), layout, Color{0.85f, 0.88f, 0.95f, 0.85f})
                      : ui_style::card(parent, name, layout, kPadColor);
    auto* wheel = face->object().addComponent<MobileInputWheel>();
    wheel->kind = kind;
    wheel->input = &input;
    // The pad's knob keeps clear of the caption along the pad's top edge.
    const Vec2 knobSize = kind == MobileInputWheel::Kind::Wheel ? Vec2{46, 46} : Vec2{56, layout.sizeDelta.y - 70};
    // For the 170-high pad the knob is 100 high and sits 12 below the middle, so its top is 38
    // above the centre. The caption's lower edge is at 49, which leaves 11 between them.
    Image* knob = kind == MobileInputWheel::Kind::Wheel
                      ? ui_style::iconImage(face, "Knob", Icon::Dot, Layout::centered(0, 0, knobSize.x, knobSize.y), ui_style::kGold)
                      : ui_style::card(face, "Knob", Layout::centered(0, -12, knobSize.x, knobSize.y), Color{0.95f, 0.97f, 1, 0.8f});
    // The knob lies over the face, so it must not take touches meant for the face, where the
    // steering component is.
    knob->raycastTarget = false;
    wheel->knob = &knob->object();
    if (kind == MobileInputWheel::Kind::Wheel) {
        // Three spokes (left, right, down) of dots from the hub to the rim.
        const float half = layout.sizeDelta.x / 2;
        // Gives nine dots, each created at the centre and recorded with its bearing and its
        // distance from the hub. On the 300-wide wheel half is 150, so the distances are 48, 69
        // and 90. The dots are 22 wide and 21 apart, so neighbours overlap slightly, which
        // LiesOver allows for.
        for (float bearing : {90.0f, 180.0f, 270.0f})
            for (float along : {0.32f, 0.46f, 0.6f}) {
                Image* dot = ui_style::iconImage(face, "Spoke", Icon::Dot, Layout::centered(0, 0, 22, 22), face->color);
                dot->object().addComponent<engine::LiesOver>(std::vector<std::string>{"Spoke"});  // a spoke's dots may touch
                wheel->spokes.push_back({&dot->object(), bearing, half * along});
            }
    }
    return wheel;
}

// Each control scheme's own steering (and, for the pads, pedals) on the driving panel.
void buildSchemeControls(SceneObject& panel, MobileInput& input) {
    // Button callbacks keep this Ref and test it before use, so a press does nothing when it is
    // null.
    Ref<MobileInput> in(&input);
    // This has to stay a reference: the lists belong to the input, and a copy would be filled and
    // then dropped. Each scheme has its own list, and a control shared by several schemes is
    // entered in each of them. Nothing is hidden in this function; it only records what belongs to
    // which scheme.
    auto& shows = input.schemeControls;
    auto inSchemes = [&](SceneObject& o, std::initializer_list<ControlScheme> schemes) {
        for (ControlScheme s : schemes) shows[static_cast<std::size_t>(s)].emplace_back(&o);
    };
    // These four handlers serve both the plain pedals and the pedal pads, so every scheme drives
    // the same inputs. They are passed as copies, which leaves them intact for the second use
    // further down.
    auto gas = [in] { if (in) in->SetAccel(1); };
    auto gasOff = [in] { if (in) in->SetAccel(0); };
    auto brake = [in] { if (in) in->SetBrake(1); };
    auto brakeOff = [in] { if (in) in->SetBrake(0); };
    constexpr auto kArrows = ControlScheme::Arrows, kWheel = ControlScheme::Wheel, kTilt = ControlScheme::Tilt,
                   kPads = ControlScheme::Pads;

    inSchemes(pedal(panel, "Accelerator", "GAS", Layout::anchored({1, 0}, {-30, 30}, {160, 210}), kGasColor, Icon::None, gas,
                    gasOff)->object(), {kArrows, kWheel, kTilt});
    inSchemes(pedal(panel, "Brake", "BRAKE", Layout::anchored({1, 0}, {-210, 30}, {150, 150}), kBrakeColor, Icon::None,
                    brake, brakeOff)->object(), {kArrows, kWheel, kTilt});

    // Steering by buttons is all or nothing: -1 for left, 1 for right, and 0 when either is
    // released.
    Button* left = pedal(panel, "Left", "", Layout::anchored({0, 0}, {30, 30}, {170, 170}), kPadColor, Icon::Left,
                         [in] { if (in) in->SetSteer(-1); }, [in] { if (in) in->SetSteer(0); });
    Button* right = pedal(panel, "Right", "", Layout::anchored({0, 0}, {220, 30}, {170, 170}), kPadColor, Icon::Right,
                          [in] { if (in) in->SetSteer(1); }, [in] { if (in) in->SetSteer(0); });
    input.Left = &left->object();
    input.Right = &right->object();
    inSchemes(left->object(), {kArrows});
    inSchemes(right->object(), {kArrows});

    inSchemes(steeringControl(panel, "SteeringWheel", MobileInputWheel::Kind::Wheel,
                              Layout::anchored({0, 0}, {40, 24}, {300, 300}), input)->object(), {kWheel});

    Image* tilt = ui_style::card(panel, "TiltIndicator", Layout::anchored({0, 0}, {30, 40}, {380, 130}), kPadColor);
    tilt->raycastTarget = false;
    makeText(tilt, "Caption", "TILT TO STEER", Layout::anchored({0.5f, 1}, {0, -10}, {360, 40}), 26,
             TextAlignment::MiddleCenter, kWhiteText)->bold = true;
    Image* track = makePanel(tilt, "Track", Layout::centered(0, -22, 320, 10), Color{1, 1, 1, 0.35f});
    track->raycastTarget = false;
    Image* needle = makePanel(track, "Needle", Layout::centered(0, 0, 18, 54), kOrange);
    needle->raycastTarget = false;
    auto* indicator = tilt->object().addComponent<TiltIndicator>();
    indicator->needle = &needle->object();
    // The track is 320 wide, 160 to each side. The needle is 18 wide, so at a travel of 150 its
    // outer edge reaches 159 and stays on the track. Change the three sizes together.
    indicator->halfTravel = 150;
    inSchemes(tilt->object(), {kTilt});

    MobileInputWheel* pad = steeringControl(panel, "SteeringPad", MobileInputWheel::Kind::Pad,
                                            Layout::anchored({0, 0}, {30, 30}, {440, 170}), input);
    makeText(pad, "Caption", "SLIDE TO STEER", Layout::anchored({0.5f, 1}, {0, -6}, {300, 30}), 20,
             TextAlignment::MiddleCenter, kMuted)->raycastTarget = false;
    // The x value is both the anchor and the test for the side: the arrow at 0 is moved 14 to the
    // right and the one at 1 is moved 14 to the left, so both stay inside the pad.
    for (auto [name, icon, x] : {std::tuple{"LeftEnd", Icon::Left, 0.0f}, std::tuple{"RightEnd", Icon::Right, 1.0f}})
        ui_style::iconImage(pad, name, icon, Layout::anchored({x, 0.5f}, {x == 0 ? 14.0f : -14.0f, -10}, {40, 40}),
                            Color{1, 1, 1, 0.35f});
    inSchemes(pad->object(), {kPads});
    // Pedal pads: taller than the buttons, with a pedal's ridges above the caption.
    auto pedalPad = [&](const std::string& name, const std::string& caption, const Layout& layout, Color color,
                        std::function<void()> down, std::function<void()> up) {
        Button* b = pedal(panel, name, caption, layout, color, Icon::None, std::move(down), std::move(up));
        // The ridges start 18, 32, 46 and 60 below the pad's top and are 5 high, so the last ends
        // at 65. On a 160-wide pad they are 120 wide. They take no touches, so a press on a ridge
        // still reaches the pedal.
        for (int i = 0; i < 4; ++i)
            makePanel(b, "Ridge" + std::to_string(i), Layout::anchored({0.5f, 1}, {0, -18.0f - 14.0f * i}, {layout.sizeDelta.x - 40, 5}),
                      Color{0, 0, 0, 0.28f})->raycastTarget = false;
        inSchemes(b->object(), {kPads});
    };
    pedalPad("GasPedal", "GAS", Layout::anchored({1, 0}, {-30, 24}, {160, 224}), kGasColor, gas, gasOff);
    pedalPad("BrakePedal", "BRAKE", Layout::anchored({1, 0}, {-210, 24}, {160, 184}), kBrakeColor, brake, brakeOff);
}

// The scheme buttons of the top row; the active one carries a gold bar and a gold caption mark.
void buildSchemeButtons(SceneObject& panel, MobileInput& input, LevelManager& manager, float y) {
    Ref<MobileInput> in(&input);
    Ref<LevelManager> m(&manager);
    // Both arrays are indexed by the ControlScheme value, so their order must follow the enum.
    // Raising kControlSchemes without adding entries would leave null pointers at the end.
    const char* captions[kControlSchemes] = {"ARROWS", "WHEEL", "TILT", "PADS"};
    const char* names[kControlSchemes] = {"ArrowsControl", "WheelControl", "TiltControl", "PadsControl"};
    constexpr float kWidth = 104, kStep = 110;
    for (int i = 0; i < kControlSchemes; ++i) {
        // Centres four buttons on the panel: x is -165, -55, 55 and 165, with 6 between buttons
        // 104 wide. The 1.5 is half of the last index, so another number of schemes needs another
        // value.
        const float x = (static_cast<float>(i) - 1.5f) * kStep;
        Button* b = ui_style::button(panel, names[i], captions[i], Layout::anchored({0.5f, 1}, {x, y}, {kWidth, 56}),
                                     kPadColor, Icon::None, 20);
        const auto scheme = static_cast<ControlScheme>(i);
        b->onClick += [in, m, scheme] {
            if (!in || !m) return;
            in->scheme = scheme;
            // The manager is told only whether tilt was chosen, as 0 for tilt and 1 for the other
            // three; the exact scheme is kept on the input.
            m->ControlSelected(scheme == ControlScheme::Tilt ? 0 : 1);
            // The enum's number is what gets saved, so reordering ControlScheme would change the
            // meaning of choices already stored.
            Prefs::setInt(PrefKeys::Controls, static_cast<int>(scheme));
        };
        Image* mark = makePanel(b, "Selected", Layout::anchored({0.5f, 0}, {0, 5}, {kWidth - 24, 6}), ui_style::kGold);
        mark->raycastTarget = false;
        input.schemeMarks[static_cast<std::size_t>(i)] = &mark->object();
    }
}

void buildDrivingPanel(SceneObject& panel, CanvasControl& hud, MobileInput& input, LevelManager& manager) {
    Ref<MobileInput> in(&input);
    Ref<CanvasControl> h(&hud);
    buildSchemeControls(panel, input);
    pedal(panel, "Handbrake", "HAND", Layout::anchored({1, 0}, {-380, 30}, {130, 110}), kPadColor, Icon::None,
          [in] { if (in) in->SetEbrake(1); }, [in] { if (in) in->SetEbrake(0); });
    pedal(panel, "Boost", "BOOST", Layout::anchored({1, 0}, {-30, 260}, {190, 90}), kBoostColor, Icon::Nitro,
          [in] { if (in) in->SetBoost(true); }, [in] { if (in) in->SetBoost(false); });
    // The top row sits below the banner band (the top 100 units, where the banners show).
    constexpr float kTopRow = -110;
    ui_style::button(panel, "Reset", "RESET", Layout::anchored({0, 1}, {30, kTopRow}, {170, 70}), kPadColor, Icon::Reset,
                     24)->onClick += [] { DrivenCar::flip(); };
    ui_style::button(panel, "Camera", "CAM", Layout::anchored({0, 1}, {210, kTopRow}, {150, 70}), kPadColor,
                     Icon::Camera, 24)->onClick += [h] {
        if (h) h->CamChangeButton();
    };
    // Pause here and Resume on the pause panel call the same GamePauseButton, so that one handler
    // has to deal with both directions.
    ui_style::button(panel, "Pause", "", Layout::anchored({1, 1}, {-30, kTopRow}, {90, 90}), kPadColor, Icon::Pause)
        ->onClick += [h] {
        if (h) h->GamePauseButton();
    };
    buildSchemeButtons(panel, input, manager, kTopRow);
    manager.CoinPocket = counterBadge(panel, "CoinPocket", "Coins", "0", Layout::anchored({1, 1}, {-140, kTopRow}, {190, 80}),
                                      Icon::Coin);
    SceneObject* levelBadge = nullptr;
    manager.levelCounter = counterBadge(panel, "LevelCounter", "Level", "1",
                                        Layout::anchored({0.5f, 1}, {0, kTopRow - 70}, {150, 76}), Icon::Flag, &levelBadge);
    manager.levelBadge = levelBadge;
    // Takes the same place as the level counter, 180 below the top edge, so the two must not show
    // together. It starts hidden, and the manager receives both objects so that it can switch
    // between them.
    Image* freeDrive = ui_style::card(panel, "FreeDriveBadge", Layout::anchored({0.5f, 1}, {0, kTopRow - 70}, {220, 64}));
    freeDrive->raycastTarget = false;
    makeText(freeDrive, "Caption", "Free Drive", Layout::fill(6), 32, TextAlignment::MiddleCenter, ui_style::kGold)->bold = true;
    freeDrive->object().setActive(false);
    manager.freeDriveBadge = &freeDrive->object();

    // The right-hand column is stacked in steps of 90 for badges 80 high: coins at -110, stunt
    // coins at -200 and speed at -290, which leaves 10 between them. The stunt source is not set
    // here, because the pause panel that owns it is built later; buildHud fills it in.
    auto* readouts = panel.addComponent<HudReadouts>();
    // Under the coins (and the stunt coins of free drive), clear of the car in the middle of the view.
    readouts->speed = counterBadge(panel, "Speed", "km/h", "0", Layout::anchored({1, 1}, {-140, kTopRow - 180}, {190, 80}), Icon::None);
    SceneObject* stuntBadge = nullptr;
    readouts->stuntCoins = counterBadge(panel, "StuntCoins", "Stunt coins", "0",
                                        Layout::anchored({1, 1}, {-140, kTopRow - 90}, {190, 80}), Icon::Star, &stuntBadge);
    readouts->stuntBadge = stuntBadge;
    stuntBadge->setActive(false);
}

// The stunt totals and their earning, shown on the pause panel (the free-drive level only).
void buildStuntPanel(SceneObject& pause, LevelManager& manager) {
    SceneObject* panel = SceneObject::create("StuntPanel", &pause);
    // The calculator sits on the parent of the two groups, Normal and Stunt, so switching either
    // group off does not switch off the calculator. Both are left active here and handed over to
    // it.
    auto* stunts = panel->addComponent<StuntsCalculator>();
    SceneObject* normal = SceneObject::create("Normal", panel);
    makeText(*normal, "Hint", "", Layout::centered(0, 90, 600, 50), 32, TextAlignment::MiddleCenter, kWhiteText);
    // A card beside the pause buttons: a caption and its total on each row, the earning last.
    SceneObject* stunt = SceneObject::create("Stunt", panel);
    SceneObject& card = ui_style::card(*stunt, "Card", Layout::centered(-290, 40, 330, 300), kStuntCard)->object();
    makeText(card, "Header", "STUNTS", Layout::centered(0, 110, 290, 50), 34, TextAlignment::MiddleCenter, kGoldText);
    // Caption and value boxes overlap in the middle, running from -145 to 55 and from -55 to 145.
    // They stay readable because one is aligned left and the other right, so a long caption and a
    // long number could meet.
    auto row = [&](const std::string& name, const std::string& caption, float y, Color colour) {
        makeText(card, name + "Caption", caption, Layout::centered(-45, y, 200, 44), 30, TextAlignment::MiddleLeft,
                 kWhiteText);
        return makeText(card, name, "", Layout::centered(45, y, 200, 44), 30, TextAlignment::MiddleRight, colour);
    };
    stunts->m_JumpTxt = row("Jump", "Jump", 50, kWhiteText);
    stunts->m_DriftTxt = row("Drift", "Drift", 0, kWhiteText);
    stunts->m_FlipTxt = row("Flips", "Flips", -50, kWhiteText);
    stunts->m_EarningTxt = row("Earning", "Earned", -105, kGoldText);
    stunts->Normal = normal;
    stunts->Stunt = stunt;
    manager.m_stuntHandler = stunts;
}

// The end panels keep their buttons in one row along the bottom and their left half for their
// content: the right half from the banner band down is the ad slot (native panel or big banner).
constexpr float kButtonRow = -190;
constexpr float kContentX = -290;

// The x value is the centre of Home, and the others follow at steps of 255, which leaves 19
// between buttons 236 wide. With Next, -255 centres the three at -255, 0 and 255; without it, -128
// centres the two. The pause panel passes 20 to make room for Resume on the left.
void leaveButtons(SceneObject& panel, CanvasControl& hud, bool withNext, float x) {
    Ref<CanvasControl> h(&hud);
    const float y = kButtonRow;
    ui_style::button(panel, "Home", "HOME", Layout::centered(x, y, 236, 80), kSlate, Icon::Home, 28)->onClick += [h] {
        if (h) h->HomeButton();
    };
    ui_style::button(panel, "Restart", "RESTART", Layout::centered(x + 255, y, 236, 80), kOrange, Icon::Reset, 26)
        ->onClick += [h] {
        if (h) h->RestartButton();
    };
    if (withNext)
        ui_style::button(panel, "Next", "NEXT", Layout::centered(x + 510, y, 236, 80), kGreen, Icon::Play, 28)->onClick +=
            [h] {
                if (h) h->NextButton();
            };
}

// A caption on the left of a row and its amount on the right (the amount is what the game sets).
Text* rewardRow(UiParent card, const std::string& name, const std::string& caption, float y, Color colour, int size) {
    // In the 460-wide card the caption box runs from -215 to 65 and the amount from 5 to 205. The
    // amount starts empty, and the returned text is the only link the caller gets for filling it.
    makeText(card, name + "Caption", caption, Layout::centered(-75, y, 280, 50), size, TextAlignment::MiddleLeft, kMuted);
    Text* amount = makeText(card, name, "", Layout::centered(105, y, 200, 50), size, TextAlignment::MiddleRight, colour);
    amount->bold = true;
    return amount;
}

void buildHud(Scene& scene, CanvasControl& hud, LevelManager& manager) {
    Canvas* canvas = makeCanvas(scene, "GameplayCanvas");
    // Stored on the manager as well, because buildGameplayScene later reads it from there to
    // connect the autopilot.
    auto* input = canvas->object().addComponent<MobileInput>();
    manager.m_mobInp = input;
    // The position in this list is the panel's index in m_Panels: 0 driving, 1 start, 2 pause, 3
    // complete, 4 fail. The code below relies on those numbers, so a new panel belongs at the end.
    // Only the driving panel starts active, and its clear background leaves the view open.
    const char* names[] = {"DrivingPanel", "StartPanel", "PausePanel", "CompletePanel", "FailPanel"};
    for (int i = 0; i < 5; ++i) {
        Image* panel = makePanel(canvas, names[i], Layout::fill(), i == 0 ? colors::kClear : colors::kPanel);
        panel->object().setActive(i == 0);
        hud.m_Panels.emplace_back(&panel->object());
    }
    buildDrivingPanel(*hud.m_Panels[0], hud, *input, manager);

    SceneObject& start = *hud.m_Panels[1];
    // Red, amber and green stand at -160, 0 and 160 and start hidden. Their order in hud.Lights is
    // the order of this array.
    const Color lightColors[] = {{0.9f, 0.1f, 0.1f, 1}, {0.95f, 0.75f, 0.1f, 1}, {0.1f, 0.85f, 0.2f, 1}};
    for (int i = 0; i < 3; ++i) {
        Image* light = makePanel(start, "Light" + std::to_string(i + 1), Layout::centered(-160.0f + 160.0f * i, 80, 120, 120),
                                 lightColors[i]);
        light->object().setActive(false);
        hud.Lights.emplace_back(light);
    }
    hud.CDsource = start.addComponent<AudioSource>(AudioClip::makeBeep());

    SceneObject& pause = *hud.m_Panels[2];
    makeText(pause, "Title", "PAUSED", Layout::centered(kContentX, 220, 600, 100), 64, TextAlignment::MiddleCenter, kWhiteText)
        ->bold = true;
    buildStuntPanel(pause, manager);
    // Has to follow buildStuntPanel, which sets m_stuntHandler; the readouts were made earlier,
    // with the driving panel.
    if (auto* readouts = hud.m_Panels[0]->getComponent<HudReadouts>()) readouts->stunts = manager.m_stuntHandler;
    Ref<CanvasControl> h(&hud);
    ui_style::button(pause, "Resume", "RESUME", Layout::centered(-270, kButtonRow, 300, 90), kGreen, Icon::Play, 34)
        ->onClick += [h] {
        if (h) h->GamePauseButton();
    };
    leaveButtons(pause, hud, false, 20);

    SceneObject& complete = *hud.m_Panels[3];
    makeText(complete, "Title", "LEVEL COMPLETE", Layout::centered(kContentX, 212, 660, 100), 60, TextAlignment::MiddleCenter,
             kGoldText)->bold = true;
    // What was earned and why: the level's reward, the pick-ups, and what they add up to.
    Image* rewards = ui_style::card(complete, "Rewards", Layout::centered(-250, 48, 460, 220), kStuntCard);
    ui_style::iconImage(rewards, "CoinIcon", Icon::Coin, Layout::anchored({0.5f, 1}, {0, -8}, {44, 44}), kGoldText);
    manager.m_RewardText = rewardRow(rewards, "LevelReward", "Level reward", 40, kWhiteText, 34);
    manager.m_RewardText2 = rewardRow(rewards, "PickUpReward", "Coins picked up", -10, kWhiteText, 34);
    makePanel(rewards, "Rule", Layout::centered(0, -40, 420, 3), Color{1, 1, 1, 0.25f})->raycastTarget = false;
    manager.m_TotalText = rewardRow(rewards, "TotalReward", "Total", -72, kGoldText, 40);
    leaveButtons(complete, hud, true, -255);

    SceneObject& fail = *hud.m_Panels[4];
    makeText(fail, "Title", "LEVEL FAILED", Layout::centered(kContentX, 160, 660, 100), 64, TextAlignment::MiddleCenter,
             Color{1, 0.45f, 0.35f, 1})->bold = true;
    leaveButtons(fail, hud, false, -128);
    for (int i : {2, 3, 4}) buildPromoIcon(hud.m_Panels[i].get(), "PromoIcon", Layout::anchored({0, 0.5f}, {30, 40}, {130, 130}));
    // Native ads in the ad slot of the pause, complete and fail panels (the big banner's place).
    const std::pair<NativeAdtype, Adplacementtype> natives[] = {{NativeAdtype::Pause, Adplacementtype::Pause},
                                                                {NativeAdtype::Success, Adplacementtype::Success},
                                                                {NativeAdtype::Fail, Adplacementtype::Fail}};
    // Entry i goes to panel 2 + i, so the table above has to keep the order pause, complete, fail.
    for (int i = 0; i < 3; ++i)
        addNativePanel(hud.m_Panels[2 + i].get(), "NativePanel", natives[i].first, natives[i].second, "Panal",
                       Layout::anchored({1, 1}, {-30, -150}, {370, 250}), 0.75f);

    // The crash text and the message box hang on the canvas and not on a panel, so switching
    // panels does not hide them.
    hud.Crash = makeText(canvas, "Crash", "CRASHED!", Layout::centered(0, 60, 800, 120), 72,
                         TextAlignment::MiddleCenter, Color{1, 0.3f, 0.2f, 1});
    hud.Crash->object().setActive(false);
    Image* messageBox = ui_style::card(canvas, "HudMessage", Layout::anchored({0.5f, 1}, {0, -390}, {640, 60}), Color{0, 0, 0, 0.6f});
    messageBox->raycastTarget = false;
    // The component is on the canvas because its box is switched off between messages; on the box
    // itself it would be switched off too.
    auto* message = canvas->object().addComponent<HudMessage>();
    message->line = makeText(messageBox, "Line", "", Layout::fill(6), 30, TextAlignment::MiddleCenter, kWhiteText);
    message->box = &messageBox->object();
    messageBox->object().setActive(false);
    manager.m_coinSound = manager.object().addComponent<AudioSource>(AudioClip::makeCoin());
    // Keep this after the code that makes buttons, so that they are all under the canvas when it
    // runs.
    addClickSound(canvas->object());

    auto* keys = canvas->object().addComponent<HudKeys>();
    keys->hud = &hud;
    // A card on the left under the reset and camera buttons, clear of the readouts and the car.
    Image* hint = ui_style::card(canvas, "KeysHint", Layout::anchored({0, 1}, {30, -205}, {440, 160}), Color{0, 0, 0, 0.6f});
    hint->raycastTarget = false;
    const char* hintLines[] = {"Arrows / WASD   drive and steer", "Space handbrake    Shift nitro", "C camera    R reset",
                               "Esc / P pause    Q / E tilt"};
    // The lines are centred at 54, 18, -18 and -54, which spaces four rows of height 34 evenly
    // about the middle of the 160-high card.
    for (int i = 0; i < 4; ++i)
        makeText(hint, "Line" + std::to_string(i + 1), hintLines[i], Layout::centered(0, 54 - 36 * i, 420, 34), 24,
                 TextAlignment::MiddleCenter, kWhiteText);
    hint->object().setActive(false);
    keys->hint = &hint->object();
    // Pause, complete and fail panels by keys; the driving panel has its own keys (HudKeys).
    // Escape closes a full-screen ad over the level (a network's or a house ad), as a phone's
    // back key does.
    addKeyboardFocus(*canvas, {"CloseAdButton", "CloseButton"}, hud.m_Panels[0].get());
}

}  // namespace

// Creates the objects in the order in which they depend on each other. The manager and the
// CanvasControl exist before the spawner is set up with them, and the autopilot exists before
// buildLevels adds paths to it.
void buildGameplayScene(Scene& scene) {
    scene.createObject("GameplayAds")->addComponent<GameplayPrefab>();
    scene.createObject("LevelAds")->addComponent<LevelPlayerPrefab>();
    SceneObject* managerObject = scene.createObject("LevelManager");
    auto* manager = managerObject->addComponent<LevelManager>();
    SceneObject* spawnerObject = scene.createObject("VehicleManager");
    auto* hud = spawnerObject->addComponent<CanvasControl>();
    manager->m_canCon = hud;
    DrivenCar::addSpawner(*spawnerObject, *manager);
    SceneObject* cameraObject = scene.createObject("MainCamera");
    cameraObject->setTag("MainCamera");
    cameraObject->addComponent<Camera>()->clear = CameraClear::Sky;
    // Reads the manager's m_vehMen, so it has to stay after addSpawner, which is given the
    // manager.
    DrivenCar::addChaseCamera(*cameraObject, manager->m_vehMen.get());
    auto* autopilot = managerObject->addComponent<Autopilot>();
    buildLevels(scene, *manager, *autopilot);
    buildHud(scene, *hud, *manager);
    // Possible only after buildHud, which creates the MobileInput and stores it on the manager.
    autopilot->input = manager->m_mobInp;
    autopilot->hands = Autopilot::requested();
    // The component and its paths are always made; with Hands::Off it is just disabled, so the
    // player alone drives.
    autopilot->setEnabled(autopilot->hands != Autopilot::Hands::Off);
}
