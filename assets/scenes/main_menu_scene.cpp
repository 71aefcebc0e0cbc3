// Build index 4, "MyMainMenu": the menu's panels over a background, with the six cars on a
// turntable behind the car panel. Panels: 0 exit question, 1 main, 2 level list, 3 car
// selection, 4 settings; greeting and consent popups lie on top.
#include <string>

#include "ads/watch_video_caller.h"
#include "assets/scenes/click_sound.h"
#include "assets/scenes/game_scenes.h"
#include "assets/scenes/keyboard_focus.h"
#include "assets/scenes/native_panels.h"
#include "assets/scenes/promo_icons.h"
#include "assets/scenes/ui_style.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/io/prefs.h"
#include "engine/ui/lies_over.h"
#include "engine/ui/shown_with.h"
#include "engine/ui/ui_builders.h"
#include "menus/bubble_fast.h"
#include "menus/car_catalog.h"
#include "menus/car_model.h"
#include "menus/car_selection_animation.h"
#include "menus/daily_reward_script.h"
#include "menus/game_settings_manager.h"
#include "menus/initialize_panels.h"
#include "menus/levelselection_animation.h"
#include "menus/main_menu_animation_holder.h"
#include "menus/main_menu_prefab.h"
#include "menus/main_menu_script.h"
#include "menus/panel_up_down_animation.h"
#include "menus/rate_me.h"
#include "menus/rewarded_video_offer.h"
#include "menus/setting_panel_animation.h"
#include "menus/turntable.h"
#include "menus/welcome_reward.h"
#include "platform/dailyrewards/daily_rewards.h"
#include "startup/ads_consent_first_controller.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Color kBackground{0.09f, 0.13f, 0.24f, 1};
// Slightly see-through, for cards that belong to the view under them, such as the coins bar, the
// car data and the price tag.
constexpr Color kCard{0.05f, 0.07f, 0.13f, 0.92f};
constexpr Color kDialogCard{0.05f, 0.07f, 0.13f, 1};  // opaque: what it interrupts must not show through
constexpr Color kBackdrop{0, 0, 0, 0.7f};
constexpr Color kOrange{0.98f, 0.55f, 0.12f, 1};
constexpr Color kBlue{0.2f, 0.5f, 0.92f, 1};
constexpr Color kGreen{0.22f, 0.7f, 0.35f, 1};
constexpr Color kRed{0.85f, 0.22f, 0.2f, 1};
constexpr Color kSlate{0.3f, 0.35f, 0.45f, 1};
constexpr Color kGold{1, 0.82f, 0.2f, 1};
constexpr Color kLight{0.95f, 0.96f, 1, 1};
constexpr Color kMuted{0.7f, 0.75f, 0.85f, 1};

using ui_style::captionOf;

// Takes the icon last, the other way round from ui_style::button, so that a caption without an
// icon can still give its font size.
Button* button(UiParent parent, const std::string& name, const std::string& caption, const Layout& layout,
               Color color, int fontSize = 30, Icon icon = Icon::None) {
    return ui_style::button(parent, name, caption, layout, color, icon, fontSize);
}

Text* label(UiParent parent, const std::string& name, const std::string& text, const Layout& layout, int size,
            Color color = kLight, TextAlignment alignment = TextAlignment::MiddleCenter) {
    return makeText(parent, name, text, layout, size, alignment, color);
}

// A full-size wrapper whose resting anchored position is (0, 0): the entrance slides it home
// from `offscreen`.
RectTransform* slideWrapper(UiParent parent, const std::string& name, Vec2 offscreen) {
    RectTransform* wrapper = makeObject(parent, name, Layout::fill());
    // The children keep their final layout inside the wrapper, so moving this one position moves
    // them all and nothing has to be restored on each child afterwards.
    wrapper->anchoredPosition = offscreen;
    return wrapper;
}

// Adds a click listener that holds the component through a Ref and looks it up at every click, so
// a click after the component is gone does nothing. The call is copied into the listener and may
// therefore carry its own values, such as a level index. Listeners add up: binding a button twice
// makes both calls run.
template <class T, class F>
void bind(Button* b, T* component, F call) {
    Ref<T> ref(component);
    b->onClick += [ref, call] {
        if (T* c = ref.get()) call(*c);
    };
}

// Builds the quit question as a full-screen overlay and returns the overlay, not the card, so that
// switching the returned object on or off takes the question, its answers and the ad slot along.
SceneObject* buildExitPanel(Canvas* canvas, MainMenuScript* menu) {
    Image* panel = makePanel(canvas, "ExitPanel", Layout::fill(), kBackdrop);
    panel->object().addComponent<LiesOver>();
    panel->object().addComponent<PanelupDownAnimation>();
    // The overlay fills the canvas when it rests at (0, 0). It is parked 1000 units below that, so
    // activating it is not enough to bring it into place; its position has to be moved as well.
    panel->object().getComponent<RectTransform>()->anchoredPosition = {0, -1000};
    // The question on the left; the right holds the ad slot (native panel or big banner).
    Image* box = ui_style::card(panel, "Box", Layout::centered(-300, -20, 600, 300), kDialogCard);
    label(box, "Question", "Quit the game?", Layout::centered(0, 60, 600, 60), 40);
    bind(button(box, "YesButton", "Yes", Layout::centered(-140, -70, 220, 80), kRed), menu,
         [](MainMenuScript& m) { m.ExitYesBtn(); });
    bind(button(box, "NoButton", "No", Layout::centered(140, -70, 220, 80), kGreen), menu,
         [](MainMenuScript& m) { m.ExitNoBtn(); });
    addNativePanel(panel, "NativePanel", NativeAdtype::Exit, Adplacementtype::Exit, "Panal",
                   Layout::anchored({1, 1}, {-40, -150}, {540, 250}));
    return &panel->object();
}

// Builds the title and two columns of buttons. The panel itself stays in place: the header and
// each button get a slide wrapper of their own, parked off to one side, and the wrappers are
// registered with the entrance holder in three lists (header, right, left) so that they can be
// brought in separately.
SceneObject* buildMainPanel(Canvas* canvas, MainMenuScript* menu, MainMenuAnimationHolder* entrance) {
    Image* panel = makePanel(canvas, "MainPanel", Layout::fill(), colors::kClear);
    RectTransform* header = slideWrapper(panel, "Header", {0, 400});
    label(header, "Title", "RAMP RIDERS", Layout::anchored({0.5f, 1}, {0, -115}, {900, 90}), 80, kGold);
    label(header, "Subtitle", "STUNT CAR", Layout::anchored({0.5f, 1}, {0, -200}, {900, 50}), 40, kLight);
    entrance->headerObjects.emplace_back(&header->object());

    struct Entry {
        const char* name;
        const char* caption;
        Vec2 at;
        Vec2 size;
        Color color;
        // A plain function pointer, so the lambdas in the tables below cannot capture anything;
        // bind() passes them the menu when the click comes.
        void (*call)(MainMenuScript&);
        Icon icon;
    };
    // Career play enters the level list in career mode; free drive goes straight to the cars.
    const Entry left[] = {
        {"CareerButton", "Career", {-250, 10}, {380, 110}, kOrange,
         [](MainMenuScript& m) {
             // The mode is a member that outlives the click. Continue on the level list calls the
             // same Play() as free drive does, so the mode has to be stored here, before the panel
             // changes, for the two ways in to be told apart.
             m.m_currentMode = MainMenuScript::ModeSelect::CareerMode;
             m.MainStartBtn();
         },
         Icon::Flag},
        {"FreeDriveButton", "Free Drive", {-250, -125}, {380, 110}, kBlue,
         [](MainMenuScript& m) {
             m.m_currentMode = MainMenuScript::ModeSelect::FreeMode;
             m.Play();
         },
         Icon::Car},
        {"ExitButton", "Exit", {-250, -250}, {220, 70}, kRed, [](MainMenuScript& m) { m.ExitBtn(); }, Icon::Exit},
    };
    const Entry right[] = {
        {"SettingsButton", "Settings", {250, 10}, {300, 80}, kSlate, [](MainMenuScript& m) { m.SettingButton(); },
         Icon::Gear},
        {"RateButton", "Rate Us", {250, -95}, {300, 80}, kSlate, [](MainMenuScript& m) { m.RateUsButton(); }, Icon::Star},
        {"MoreAppsButton", "More Games", {250, -200}, {300, 80}, kSlate, [](MainMenuScript& m) { m.MoreAppsButton(); },
         Icon::Grid},
    };
    // Puts one button into its own parked wrapper and adds the wrapper to the given column. The
    // horizontal place becomes an anchor fraction: x = -250 gives 0.5 - 250 / 1280, about 0.305,
    // which is 250 units left of the centre on a canvas 1280 wide and 312.5 on one 1600 wide. The
    // vertical offset stays in fixed units.
    auto place = [&](const Entry& e, Vec2 offscreen, std::vector<Ref<SceneObject>>& column) {
        RectTransform* wrapper = slideWrapper(panel, std::string(e.name) + "Slot", offscreen);
        // Columns keep their share of the width, so a wide phone spreads them instead of
        // leaving a narrow column in the middle.
        const Layout at = Layout::anchored({0.5f + e.at.x / 1280, 0.5f}, {0, e.at.y}, e.size, {0.5f, 0.5f});
        // The height picks the caption size: the 110-unit Career and Free Drive buttons get 44,
        // the ones 70 or 80 units high get 30.
        bind(button(wrapper, e.name, e.caption, at, e.color,
                    e.size.y > 100 ? 44 : 30, e.icon),
             menu, e.call);
        column.emplace_back(&wrapper->object());
    };
    // The right column starts 900 units to the right and the left one 900 to the left. Wrappers
    // are appended in table order, so reordering a table also reorders the entrance list.
    for (const Entry& e : right) place(e, {900, 0}, entrance->objects_Right);
    for (const Entry& e : left) place(e, {-900, 0}, entrance->objects_Left);
    return &panel->object();
}

// A gold frame round the tile's edge, clear of its orange face: the level Continue plays.
void selectedFrame(Button* tile) {
    RectTransform* frame = makeObject(tile, "Selected", Layout::fill());
    // One unit less than the 6-unit inset of the level tile's Marker, which keeps a thin gap
    // between the frame and the face. Change the two together.
    constexpr float kEdge = 5;
    const Layout edges[] = {
        Layout::stretch({0, 1}, {1, 1}, {0, -kEdge}, {0, 0}), Layout::stretch({0, 0}, {1, 0}, {0, 0}, {0, kEdge}),
        Layout::stretch({0, 0}, {0, 1}, {0, kEdge}, {kEdge, -kEdge}), Layout::stretch({1, 0}, {1, 1}, {-kEdge, kEdge}, {0, -kEdge})};
    // The side strips stop 5 units short of the top and bottom ones, so the strips meet at the
    // corners without overlapping. They ignore taps, which belong to the tile.
    for (const Layout& edge : edges) makePanel(frame, "Edge", edge, kGold)->raycastTarget = false;
    frame->object().setActive(false);
}

// Builds the level list: a grid of numbered tiles, the way back, the way on and the video offer.
// The tiles are made in their locked or unlocked starting look, and the menu gets the grid object
// to work on them later.
SceneObject* buildLevelPanel(Canvas* canvas, MainMenuScript* menu) {
    Image* panel = makePanel(canvas, "LevelPanel", Layout::fill(), colors::kClear);
    label(panel, "Title", "Choose a level", Layout::anchored({0.5f, 1}, {0, -110}, {800, 70}), 52, kGold);
    // Only the tile grid hangs under this sliding object. The title, Back, Continue and the video
    // button are children of the panel itself, so they stay in place while the grid comes in.
    RectTransform* content = makeObject(panel, "Content", Layout::fill());
    content->object().addComponent<LevelselectionAnimation>();
    content->anchoredPosition = {2000, 0};  // enters from the right
    // Below the title and the coins display, above the video offer.
    RectTransform* grid = makeObject(content, "Levels", Layout::centered(0, -15, 1000, 400));
    // The grid holds nothing but the tiles, added in level order, so child i is the tile of level
    // i. Another child placed among them would shift that numbering.
    menu->m_Levels = &grid->object();
    for (int i = 0; i < MainMenuScript::kCareerLevelButtons; ++i) {
        // Five tiles to a row, 200 units apart and centred on the grid; the integer division i / 5
        // gives the row. For i = 7 that is column 2 of row 1, so x = 400 - 400 = 0 and y = 125 -
        // 125 = 0, the middle of the grid.
        const float x = static_cast<float>(i % 5) * 200 - 400;
        const float y = 125 - static_cast<float>(i / 5) * 125;
        Button* b = button(grid, "Level" + std::to_string(i), std::to_string(i + 1), Layout::centered(x, y, 176, 110),
                           kSlate, 52);
        b->interactable = i == 0;  // LevelLocking unlocks the others from progress
        // The unlocked look, an orange tile under the number, is the button's first child; the
        // lock in the corner its second. Opening a level shows the one and hides the other.
        Image* marker = makePanel(b, "Marker", Layout::fill(6), kOrange);
        marker->sprite = ui_style::roundedSprite();
        marker->raycastTarget = false;
        // Marker and lock start as opposites: the first tile shows its orange face, the others
        // their lock. Code that unlocks a tile has to switch both, and interactable as well.
        marker->object().setActive(i == 0);
        Image* lock = ui_style::iconImage(b, "Lock", Icon::Lock, Layout::anchored({1, 1}, {-8, -8}, {34, 34}), kMuted);
        lock->object().setActive(i != 0);
        // The order of these two moves matters. The lock goes to the front first, then the marker
        // goes in front of it, which leaves the marker at index 0, the lock at 1 and the caption
        // behind them. Swapped, the two would trade places, and code that finds them by index
        // would show the wrong one.
        lock->object().transform().setSiblingIndex(0);
        marker->object().transform().setSiblingIndex(0);
        // Added after the reordering, so the frame comes later among the children and leaves
        // indexes 0 and 1 alone.
        selectedFrame(b);
        b->object().addComponent<LiesOver>(std::vector<std::string>{"Marker"});  // the number on its face
        b->object().addComponent<BubbleFast>()->setEnabled(false);
        // The index is captured by value and counts from zero: the tile captioned "1" calls
        // MissionSelection(0).
        bind(b, menu, [i](MainMenuScript& m) { m.MissionSelection(i); });
    }
    bind(button(panel, "BackButton", "Back", Layout::anchored({0, 0}, {40, 40}, {220, 80}), kSlate, 30, Icon::Left), menu,
         [](MainMenuScript& m) { m.Back_from_levelselection(); });
    bind(button(panel, "ContinueButton", "Continue", Layout::anchored({1, 0}, {-40, 40}, {260, 80}), kGreen, 30, Icon::Play),
         menu, [](MainMenuScript& m) { m.Play(); });
    // A rewarded video, offered while a network has one ready, and what the videos have earned.
    Button* video = button(panel, "WatchVideoButton", RewardedVideoOffer::kOffer,
                           Layout::anchored({0.5f, 0}, {0, 40}, {440, 80}), kBlue, 26);
    // The offer and the caller both live on the button's own object. The offer has to be given its
    // button, caption, caller and earnings label here, because it sits on the button while the
    // label belongs to the panel.
    auto* offer = video->object().addComponent<RewardedVideoOffer>();
    offer->button = video;
    offer->caption = captionOf(video);
    offer->caller = video->object().addComponent<WatchVideoCaller>();
    offer->earning = label(panel, "TotalEarning", "", Layout::anchored({0.5f, 0}, {0, 122}, {440, 30}), 22, kLight);
    // The same guard as in bind(): the click looks the offer up again and does nothing once it is
    // gone. It goes to the offer and not straight to the caller, so the offer takes part in every
    // viewing started here.
    const engine::Ref<RewardedVideoOffer> watching(offer);
    video->onClick += [watching] {
        if (RewardedVideoOffer* o = watching.get()) o->watch();
    };
    return &panel->object();
}

// Builds the data card of one car from its catalogue entry. All the cards share one place on the
// left of the panel, so they start hidden and no more than one should be shown at a time.
SceneObject* buildCarCard(UiParent parent, const CarSpec& car) {
    Image* card = ui_style::card(parent, "Spec" + std::to_string(car.number),
                                 Layout::anchored({0, 0.5f}, {40, 20}, {380, 330}), kCard);
    label(card, "Name", car.name, Layout::anchored({0.5f, 1}, {0, -22}, {360, 50}), 38, kGold);
    // std::to_string writes a floating-point number with six decimals, so for a time below ten
    // seconds the first three characters keep one of them: 4.5 becomes "4.500000" and is shown as
    // "4.5". A price of 0 is written as "free".
    const std::string lines[] = {
        "Top speed    " + std::to_string(car.topSpeed) + " km/h",
        "0-100 km/h   " + std::to_string(car.acceleration).substr(0, 3) + " s",
        "Handling     " + std::to_string(car.handling) + " / 10",
        car.price == 0 ? std::string("Price        free") : "Price        " + std::to_string(car.price) + "$",
    };
    // Offsets run down from the card's top edge in steps of 52: -100, -152, -204 and -256 for the
    // four lines, within the card's height of 330. A further line would need a taller card.
    float y = -100;
    for (const std::string& line : lines) {
        label(card, "Line", line, Layout::anchored({0, 1}, {28, y}, {340, 40}), 26, kLight, TextAlignment::MiddleLeft);
        y -= 52;
    }
    card->object().setActive(false);
    return &card->object();
}

// Builds the car selection over the showroom: a data card per car on the left, the arrows, price
// and action button to the right of the centre. The panel's own image is clear, so the turntable
// can be seen through it.
SceneObject* buildCarPanel(Canvas* canvas, MainMenuScript* menu) {
    Image* panel = makePanel(canvas, "CarPanel", Layout::fill(), colors::kClear);
    panel->object().addComponent<CarSelectionAnimation>();
    label(panel, "Title", "Choose your car", Layout::anchored({0.5f, 1}, {0, -110}, {800, 70}), 52, kGold);
    for (int n = 0; n < CarCatalog::kCarCount; ++n) {
        // A number without a catalogue entry adds a null instead of being left out. The list thus
        // stays in step with m_Cars, which buildShowroom() fills with the same loop, and index n
        // means the same car in both. Whoever walks the list has to allow for nulls.
        const CarSpec* car = CarCatalog::shipped().car(n);
        menu->CarSpecification.emplace_back(car ? buildCarCard(panel, *car) : nullptr);
    }
    // The arrows flank the action button, clear of the car on the turntable.
    bind(button(panel, "PreviousCar", "", Layout::anchored({0.5f, 0}, {10, 45}, {110, 80}), kSlate, 56, Icon::Left), menu,
         [](MainMenuScript& m) { m.CarPre(); });
    // The arrows sit at 10 and 470, each 230 units from the action button's centre at 240. Moving
    // the button means moving both arrows, the rim, the price, its tag and the notice, which are
    // all placed around 240.
    bind(button(panel, "NextCar", "", Layout::anchored({0.5f, 0}, {470, 45}, {110, 80}), kSlate, 56, Icon::Right), menu,
         [](MainMenuScript& m) { m.CarNext(); });
    // Its tag shows only while there is a price, so nothing shows above "Select".
    Image* tag = ui_style::card(panel, "PriceTag", Layout::anchored({0.5f, 0}, {240, 142}, {300, 46}), kCard);
    tag->raycastTarget = false;
    menu->m_Price = label(panel, "Price", "", Layout::anchored({0.5f, 0}, {240, 140}, {400, 44}), 32, kGold);
    menu->m_Price->object().addComponent<LiesOver>(std::vector<std::string>{"PriceTag"});
    // The component sits on the panel and not on the tag it controls, so hiding the tag does not
    // take the component out of action. It follows the price text, which starts empty.
    auto* tagShown = panel->object().addComponent<ShownWith>();
    tagShown->source = menu->m_Price.get();
    tagShown->target = &tag->object();
    menu->m_Notice = label(panel, "Notice", "", Layout::anchored({0.5f, 0}, {240, 188}, {560, 36}), 24, kLight);
    // A dark face with a gold rim, so both the red "Buy" and the white "Select" read well.
    ui_style::card(panel, "ActionRim", Layout::anchored({0.5f, 0}, {240, 36}, {312, 102}), kGold)->raycastTarget = false;
    // One button serves for both choosing and buying. The menu keeps its caption to change the
    // wording, and the click always goes to SelectOrBuy(), so the decision is made there and not
    // by the text on the button.
    Button* action = button(panel, "ActionButton", "Select", Layout::anchored({0.5f, 0}, {240, 40}, {300, 90}),
                            Color{0.1f, 0.12f, 0.2f, 1}, 40);
    action->object().addComponent<LiesOver>(std::vector<std::string>{"ActionRim"});
    menu->m_BtnText = captionOf(action);
    bind(action, menu, [](MainMenuScript& m) { m.SelectOrBuy(); });
    bind(button(panel, "BackButton", "Back", Layout::anchored({0, 0}, {40, 40}, {220, 80}), kSlate, 30, Icon::Left), menu,
         [](MainMenuScript& m) { m.BackFromCars(); });
    return &panel->object();
}

// One row of option buttons, each with a highlight drawn behind it.
void optionRow(UiParent box, const std::string& title, float y, const std::vector<std::string>& options,
               std::vector<Ref<SceneObject>>& glows, GameSettingsManager* settings,
               void (*call)(GameSettingsManager&, int)) {
    // The row title also serves as the prefix of the object names. That keeps the rows apart
    // although they share one box: "SoundGlow0" and "MusicGlow0" are different objects.
    label(box, title + "Label", title, Layout::centered(-420, y, 200, 50), 28, kMuted, TextAlignment::MiddleLeft);
    // Buttons step 125 units to the right from -260, so a row of four ends at 115 and stays clear
    // of the privacy picture, whose left edge is at 250.
    for (std::size_t i = 0; i < options.size(); ++i) {
        const float x = -260 + static_cast<float>(i) * 125;
        // The glow is 124 by 66 behind a button of 112 by 54, which leaves a gold rim of 6 units
        // on each side when it is switched on.
        Image* glow = makePanel(box, title + "Glow" + std::to_string(i), Layout::centered(x, y, 124, 66), kGold);
        glow->object().setActive(false);
        // Glows are appended in option order, so entry i of the list belongs to the button that
        // passes i to the settings call. The list must be empty before the row is built for this
        // to hold.
        glows.emplace_back(&glow->object());
        const int index = static_cast<int>(i);
        Button* option = button(box, title + options[i], options[i], Layout::centered(x, y, 112, 54), kSlate, 24);
        option->object().addComponent<LiesOver>(std::vector<std::string>{glow->object().name()});  // its highlight
        bind(option, settings, [call, index](GameSettingsManager& s) { call(s, index); });
    }
}

// Builds a caption, a slider from 0 to 1 and its value text. No listener is attached here, so
// setting the starting value cannot reach the settings; the caller subscribes once the slider has
// been stored.
Slider* volumeRow(UiParent box, const std::string& title, float y, float value) {
    label(box, title + "Label", title, Layout::centered(-420, y, 200, 50), 28, kMuted, TextAlignment::MiddleLeft);
    Slider* slider = makeSlider(box, title + "Slider", Layout::centered(-80, y, 480, 34), 0, 1, value);
    slider->valueText = label(box, title + "Value", "", Layout::centered(210, y, 80, 40), 24, kLight, TextAlignment::MiddleRight);
    // The value text is attached only after makeSlider() has finished and starts empty, so the
    // visuals are brought up to date once more with the text in place.
    slider->updateVisuals();
    return slider;
}

// Builds the settings dialog together with the manager behind it. The privacy picture is handed
// back through the reference parameter, because its answers are added later by
// buildMainMenuScene(), which owns the consent controller.
SceneObject* buildSettingsPanel(Canvas* canvas, Scene& scene, MainMenuScript* menu, SceneObject*& privacyPanel) {
    Image* panel = makePanel(canvas, "SettingsPanel", Layout::fill(), kBackdrop);
    panel->object().addComponent<LiesOver>();
    panel->object().addComponent<settingpanelAimation>();
    // Parked 2000 units to the left of its resting place at (0, 0), so showing the dialog takes a
    // move as well as an activation.
    panel->object().getComponent<RectTransform>()->anchoredPosition = {-2000, 0};
    // Below the banner band (the top 100 units).
    Image* box = ui_style::card(panel, "Box", Layout::centered(0, -50, 1140, 600), kDialogCard);
    label(box, "Title", "Settings", Layout::centered(0, 252, 600, 60), 48, kGold);

    // The manager and its two audio players hang on a scene object of their own and not under the
    // panel. The panel is switched off while it is not in use, and anything below it would go
    // inactive with it.
    SceneObject* players = scene.createObject("SettingsAudio");
    auto* settings = players->addComponent<GameSettingsManager>();
    settings->soundAudioSource = SceneObject::create("SoundPlayer", players)->addComponent<AudioSource>();
    settings->musicAudioSource = SceneObject::create("MusicPlayer", players)->addComponent<AudioSource>();
    optionRow(box, "Controls", 178, {"Arrows", "Wheel", "Tilt", "Pads"}, settings->controlsGlow, settings,
              [](GameSettingsManager& s, int i) { s.SetControls(i); });
    optionRow(box, "Sound", 103, {"On", "Off"}, settings->soundsGlow, settings,
              [](GameSettingsManager& s, int i) { s.SetSound(i); });
    optionRow(box, "Music", 28, {"On", "Off"}, settings->musicglow, settings,
              [](GameSettingsManager& s, int i) { s.SetMusic(i); });
    settings->SoundsControl = volumeRow(box, "Effects", -45, 1);
    settings->MusicContol = volumeRow(box, "Music vol.", -115, 1);
    menu->m_VolumeSlider = volumeRow(box, "Master", -185, 1);
    // The master slider is shared: the menu and the settings manager both hold it. Its changes are
    // reported to the menu, while those of the other two sliders go to the manager.
    settings->masterVolume = menu->m_VolumeSlider;
    Ref<GameSettingsManager> s(settings);
    // Both the manager and the slider it refers to are checked before the slider is dereferenced,
    // since either may be gone by the time an event arrives.
    settings->SoundsControl->onValueChanged += [s](float) {
        if (s && s->SoundsControl) s->SOUNDSSS(*s->SoundsControl);
    };
    settings->MusicContol->onValueChanged += [s](float) {
        if (s && s->MusicContol) s->MUSICSSS(*s->MusicContol);
    };
    Ref<MainMenuScript> m(menu);
    menu->m_VolumeSlider->onValueChanged += [m](float) {
        if (m) m->OnVolumeChange();
    };
    bind(button(box, "CancelButton", "Cancel", Layout::centered(-150, -255, 220, 64), kRed), settings,
         [](GameSettingsManager& g) { g.CancelSettings(); });
    bind(button(box, "SettingsBackButton", "Done", Layout::centered(120, -255, 220, 64), kGreen), menu,
         [](MainMenuScript& mm) { mm.SettingBack(); });

    // Consent: the privacy picture (shown once it has loaded) with its two answers.
    Image* privacy = makeImage(box, "PrivacyPanel", nullptr, Layout::centered(400, 130, 300, 170), kLight);
    privacy->preserveAspect = true;
    privacy->object().setActive(false);
    // The answers and the state line become children of this picture later, so they show and hide
    // together with it.
    privacyPanel = &privacy->object();
    return &panel->object();
}

// Makes the common shell of a popup: a dimming full-screen panel, a card with a title and one
// line, all hidden. It returns the panel, so the caller's buttons become siblings of the card;
// that is why the card is named to LiesOver. The card is centred, so a button at y = -90 falls in
// its lower part, which reaches down to -170.
SceneObject* popup(Canvas* canvas, const std::string& name, const std::string& title, const std::string& line) {
    Image* panel = makePanel(canvas, name, Layout::fill(), kBackdrop);
    panel->object().addComponent<LiesOver>();
    panel->object().addComponent<LiesOver>(std::vector<std::string>{"Box"});  // its answers on the card
    Image* box = ui_style::card(panel, "Box", Layout::centered(0, 0, 700, 340), kDialogCard);
    label(box, "Title", title, Layout::centered(0, 100, 660, 60), 44, kGold);
    label(box, "Line", line, Layout::centered(0, 30, 660, 40), 28, kLight);
    panel->object().setActive(false);
    return &panel->object();
}

// Builds the 3D side of the menu: camera, light, floor, and a turntable carrying one hidden model
// per car. The models are collected in m_Cars by catalogue number.
void buildShowroom(Scene& scene, MainMenuScript* menu) {
    SceneObject* cameraObject = scene.createObject("MenuCamera");
    cameraObject->setTag("MainCamera");
    auto* camera = cameraObject->addComponent<Camera>();
    camera->clearColor = Color{0.36f, 0.55f, 0.78f, 1};
    camera->fieldOfView = 50;
    // Position and target share x = -1.6, so the camera looks straight ahead and the turntable at
    // the origin appears off the centre of the picture. The view drops 1.7 units over a distance
    // of 8.5, a tilt of about 11 degrees.
    cameraObject->transform().setPosition({-1.6f, 2.6f, -8.5f});
    cameraObject->transform().lookAt({-1.6f, 0.9f, 0});
    SceneObject* sun = scene.createObject("Sun");
    sun->addComponent<Light>()->intensity = 1.1f;
    sun->transform().setEulerAngles({45, 30, 0});

    SceneObject* floor = scene.createObject("Floor");
    floor->addComponent<MeshRenderer>(Mesh::plane(), Material::create(Color{0.28f, 0.3f, 0.34f, 1}, "floor"));
    floor->transform().setLocalScale({6, 1, 6});
    floor->transform().setPosition({0, -0.05f, 0});
    SceneObject* table = scene.createObject("Turntable");
    table->addComponent<Turntable>();
    // The disc and the car models are children of the table, so turning the table's transform
    // carries them round with it.
    SceneObject* disc = SceneObject::create("Disc", table);
    disc->addComponent<MeshRenderer>(Mesh::cylinder(48), Material::create(Color{0.75f, 0.77f, 0.8f, 1}, "disc"));
    disc->transform().setLocalScale({6.4f, 0.04f, 6.4f});
    for (int n = 0; n < CarCatalog::kCarCount; ++n) {
        const CarSpec* car = CarCatalog::shipped().car(n);
        SceneObject* model = car ? buildCarModel(*table, *car, "Car" + std::to_string(n)) : nullptr;
        if (model) {
            // Raised by the same 0.04 that sets the disc's vertical scale. If the disc is made
            // thicker, this height needs another look.
            model->transform().setLocalPosition({0, 0.04f, 0});
            model->setActive(false);
        }
        // Nulls are stored too, for the reason given in buildCarPanel(): the index has to stay the
        // car number.
        menu->m_Cars.emplace_back(model);
    }
}

}  // namespace

// Puts the whole scene together. The menu script comes first, because the showroom and the panel
// builders fill its lists and references as they go. Then come the canvas with its background,
// coins bar and five panels, the consent controls, and the popups. Click sound and keyboard focus
// are added last, when the buttons exist. Canvas children made later are drawn over earlier ones,
// so moving a block can change what covers what.
void buildMainMenuScene(Scene& scene) {
    SceneObject* menuObject = scene.createObject("MainMenu");
    auto* menu = menuObject->addComponent<MainMenuScript>();
    scene.createObject("MainMenuPrefab")->addComponent<MainMenuPrefab>();
    buildShowroom(scene, menu);

    Canvas* canvas = makeCanvas(scene, "MainMenuCanvas");
    // Has to exist before the panels are built: buildMainPanel() registers its wrappers with it.
    auto* entrance = canvas->object().addComponent<MainMenuAnimationHolder>();
    // Opaque and as large as the canvas, so it hides the showroom behind it. The menu keeps a
    // reference because the cars can be seen only while this is switched off.
    Image* background = makePanel(canvas, "BG", Layout::fill(), kBackground);
    background->raycastTarget = false;
    menu->BG = &background->object();

    // Every panel lies over the background; the coins display comes next, so that dialogs, which
    // dim what is under them, dim it too.
    canvas->object().addComponent<LiesOver>(std::vector<std::string>{"BG"});
    Image* coins = ui_style::card(canvas, "CoinsBar", Layout::anchored({1, 1}, {-24, -116}, {250, 56}), kCard);
    coins->raycastTarget = false;
    ui_style::iconImage(coins, "CoinIcon", Icon::Coin, Layout::anchored({0, 0.5f}, {12, 0}, {40, 40}), kGold);
    menu->m_Coins = label(coins, "Coins", "0", Layout::anchored({1, 0.5f}, {-18, 0}, {180, 44}), 32, kGold,
                          TextAlignment::MiddleRight);

    // Filled in by buildSettingsPanel() during the assignment below; the consent controls further
    // down need it.
    SceneObject* privacyPanel = nullptr;
    // A braced list is evaluated from left to right, so the panels are also added to the canvas in
    // index order, and the settings dialog is drawn over the panels before it.
    menu->m_Panels = {buildExitPanel(canvas, menu), buildMainPanel(canvas, menu, entrance),
                      buildLevelPanel(canvas, menu), buildCarPanel(canvas, menu),
                      buildSettingsPanel(canvas, scene, menu, privacyPanel)};
    // No panel is left showing here, not even the main one; the first to appear has to be switched
    // on at run time.
    for (auto& panel : menu->m_Panels) panel->setActive(false);
    // A child of the main panel, so it comes and goes with that panel.
    buildPromoIcon(menu->m_Panels[1].get(), "PromoIcon", Layout::anchored({0, 1}, {24, -120}, {130, 130}));

    // Consent answers of the menu, on a controller whose start-up check stays off here. The line
    // under the answers tells which one is on record.
    auto* consent = scene.createObject("MenuConsent")->addComponent<AdsConsentFirstController>();
    // Being disabled does not stop the buttons below from calling the controller's methods
    // directly.
    consent->setEnabled(false);
    Ref<Text> consentState(label(privacyPanel, "ConsentState", "", Layout::anchored({0.5f, 0}, {0, -100}, {280, 30}), 22,
                                 kMuted));
    // Reads the stored answer anew each time it is called. Only the value 1 counts as consent;
    // anything else is shown as off. The copied Ref makes it harmless once the text is gone.
    auto showConsent = [consentState] {
        if (consentState) consentState->text = Prefs::getInt("ConsentAd") == 1 ? "Personalised ads: on" : "Personalised ads: off";
    };
    showConsent();
    Button* agree = button(privacyPanel, "AgreeButton", "I agree", Layout::anchored({0.5f, 0}, {-75, -64}, {140, 56}), kGreen, 24);
    bind(agree, consent, [](AdsConsentFirstController& c) { c.On_consentokMainbutton(); });
    // Subscribed after the consent call and counting on listeners running in the order they were
    // added, so that the answer is on record before the line is read again.
    agree->onClick += showConsent;
    // The withdraw question is a dialog of its own over the settings, its answers below its picture.
    Image* withdrawDialog = makePanel(canvas, "WithdrawDialog", Layout::fill(), kBackdrop);
    withdrawDialog->object().addComponent<LiesOver>();
    Image* withdraw = makeImage(withdrawDialog, "WithdrawPanel", nullptr, Layout::centered(0, 60, 640, 360), kLight);
    withdraw->preserveAspect = true;
    withdrawDialog->object().setActive(false);
    Ref<SceneObject> withdrawRef(&withdrawDialog->object());
    // This only opens the question. Consent is not withdrawn until ConfirmWithdraw is pressed in
    // the dialog.
    button(privacyPanel, "WithdrawButton", "Withdraw", Layout::anchored({0.5f, 0}, {75, -64}, {140, 56}), kRed, 24)
        ->onClick += [withdrawRef] {
        if (withdrawRef) withdrawRef->setActive(true);
    };
    Button* confirmWithdraw =
        button(withdrawDialog, "ConfirmWithdraw", "Withdraw consent", Layout::centered(-160, -190, 300, 64), kRed, 26);
    bind(confirmWithdraw, consent, [](AdsConsentFirstController& c) { c.On_withdraw(); });
    confirmWithdraw->onClick += showConsent;
    Button* closeWithdraw = button(withdrawDialog, "CloseWithdraw", "Close", Layout::centered(160, -190, 220, 64), kSlate, 26);
    // Both buttons close the dialog. For the confirm button this is the third listener, after the
    // withdrawal itself and the refreshed state line.
    for (Button* b : {confirmWithdraw, closeWithdraw})
        b->onClick += [withdrawRef] {
            if (withdrawRef) withdrawRef->setActive(false);
        };
    auto* pictures = canvas->object().addComponent<InitializePanels>();
    pictures->PrivacyPanel = privacyPanel;
    // Gets the picture inside the dialog and not the dialog, so that switching this object on or
    // off leaves the backdrop and the two answers as they are.
    pictures->WithdrawPanel = &withdraw->object();

    // Greetings: welcome, rating request, daily reward.
    auto* greeting = menuObject->addComponent<WelcomeReward>();
    SceneObject* welcome = popup(canvas, "WelcomePanel", "Welcome, racer!", "Fifteen stunt courses are waiting.");
    Ref<SceneObject> welcomeRef(welcome);
    // The popup is hidden before the reward is asked for, so the greeting is already out of the
    // way when GetReward() acts. The rating answers below keep the same order.
    bind(button(welcome, "WelcomeButton", "Let's ride", Layout::centered(0, -90, 260, 80), kGreen), greeting,
         [welcomeRef](WelcomeReward& w) {
             if (welcomeRef) welcomeRef->setActive(false);
             w.GetReward(0);
         });
    SceneObject* rate = popup(canvas, "RatePanel", "Enjoying the stunts?", "Tell us with a rating in the store.");
    // Lives on the popup it controls and handles only the popup's own two answers; the Rate Us
    // button on the main panel calls the menu script instead.
    auto* rateMe = rate->addComponent<RateMe>();
    rateMe->RatePanel = rate;
    Ref<SceneObject> rateRef(rate);
    bind(button(rate, "RateNowButton", "Rate now", Layout::centered(-140, -90, 240, 80), kOrange), rateMe,
         [rateRef](RateMe& r) {
             if (rateRef) rateRef->setActive(false);
             r.RateNow();
         });
    bind(button(rate, "RateLaterButton", "Later", Layout::centered(140, -90, 240, 80), kSlate), rateMe,
         [rateRef](RateMe& r) {
             if (rateRef) rateRef->setActive(false);
             r.RateLater();
         });
    SceneObject* dailyPanel = platform::DailyRewards::buildPanel(canvas);
    // Without a panel there is nothing to restyle or hide. The null is then passed on to both
    // DailyRewardScript and WelcomeReward below.
    if (dailyPanel) {
        std::vector<std::string> cards{"Card"};
        // Adds two paths for each of the seven days, such as "Days/Day1" and "Days/Day1/Claimed",
        // which with "Card" makes 15. They follow the object names inside the reward panel, so a
        // renaming there has to be repeated here.
        for (int d = 1; d <= 7; ++d) {
            cards.push_back("Days/Day" + std::to_string(d));
            cards.push_back("Days/Day" + std::to_string(d) + "/Claimed");
        }
        ui_style::restyle(*dailyPanel, cards, {"ClaimButton", "CloseButton"});
        dailyPanel->setActive(false);
    }
    Button* dailyButton = button(menu->m_Panels[1].get(), "DailyRewardButton", "Daily Reward",
                                 Layout::anchored({1, 1}, {-24, -186}, {250, 64}), kGold, 26);
    if (Text* t = captionOf(dailyButton)) t->color = Color{0.15f, 0.1f, 0, 1};
    // Starts hidden even when the main panel is up; WelcomeReward gets a reference to it below,
    // along with the panel it belongs to.
    dailyButton->object().setActive(false);
    auto* daily = menuObject->addComponent<DailyRewardScript>();
    daily->DailyReward = dailyPanel;
    bind(dailyButton, daily, [](DailyRewardScript& d) { d.OnDailyRewardButtonClicked(); });
    // Wired last, because the greeting component is created before the popups and the daily button
    // that it refers to.
    greeting->Welcome = welcome;
    greeting->Rate = rate;
    greeting->DailyRewardButton = &dailyButton->object();
    greeting->DailyRewardPanel = dailyPanel;

    addClickSound(canvas->object());
    // Nothing in this function adds an AudioSource to the canvas itself, so the lookup counts on
    // addClickSound() having put one there. The two lines must stay in this order.
    menu->m_CLick = canvas->object().getComponent<AudioSource>();
    // Escape (controller B) answers the topmost popup first, then backs out of the panel shown;
    // on the main panel it asks whether to leave, as a phone's back key does.
    addKeyboardFocus(*canvas, {"CloseAdButton", "CloseButton", "CloseWithdraw", "RateLaterButton", "WelcomeButton", "NoButton",
                               "SettingsBackButton", "BackButton", "ExitButton"});
}
