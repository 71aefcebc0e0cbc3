#pragma once
// The main menu: a row of full-screen panels of which one is shown at a time, the coins display,
// the master volume, the exit question, the level list and the car turntable. The authored
// buttons call the public operations.
//
// Panels by index: 0 exit question, 1 main, 2 level list (its child 1 slides), 3 car selection,
// 4 settings.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class LevelselectionAnimation;

class MainMenuScript : public engine::Component {
public:
    enum class ModeSelect { FreeMode = 0, CareerMode = 1 };
    static constexpr int kFreeDriveLevel = 15;
    static constexpr int kCareerLevelButtons = 15;

    std::vector<engine::Ref<engine::SceneObject>> m_Panels;
    std::vector<engine::Ref<engine::SceneObject>> m_Cars;
    std::vector<engine::Ref<engine::SceneObject>> CarSpecification;
    engine::Ref<engine::AudioSource> m_CLick;
    engine::Ref<engine::Slider> m_VolumeSlider;
    engine::Ref<engine::Text> m_Coins;
    engine::Ref<engine::Text> m_BtnText;
    engine::Ref<engine::Text> m_Price;
    // Tells why "Buy" did nothing (short of coins); cleared when another car is shown.
    engine::Ref<engine::Text> m_Notice;
    engine::Ref<engine::SceneObject> m_Levels;
    engine::Ref<engine::SceneObject> BG;
    engine::Ref<engine::Image> LoadingBar;

    int m_currentPanel = 0;
    int m_currentCar = 0;
    ModeSelect m_currentMode = ModeSelect::FreeMode;

    // Menu frame.
    void ChangeToSpecific(int Number);
    void BackBtn1();
    void ModeSelectionBtn(int Number);
    void ExitBtn();
    void ExitYesBtn();
    void ExitNoBtn();
    void SettingButton();
    void SettingBack();
    void OnVolumeChange();
    void RateUsButton();
    void MoreAppsButton();

    // Level list.
    void MainStartBtn();
    void Back_from_levelselection();
    void LevelLocking();
    void MissionSelection(int Number);
    void Play();
    void Back_to_carselection();
    // The car panel's back button: career returns to the level list, free drive to the main panel
    // it came from, so that a level picked afterwards is played in career mode.
    void BackFromCars();

    // Car turntable.
    void ActivateCar();
    void CarNext();
    void CarPre();
    void SelectOrBuy();

    // The panel BackBtn1 goes to from `panel` in `mode`.
    static int backTarget(int panel, ModeSelect mode);

protected:
    void onStart() override;
    void update() override;

private:
    void click();
    engine::SceneObject* panel(int index) const;
    engine::SceneObject* levelButton(int level) const;
    LevelselectionAnimation* levelSlide() const;
    void applyStoredVolume();
};
