// MainMenuScript: the car turntable, buying with coins and starting the drive.
#include <string>

#include "engine/io/prefs.h"
#include "menus/car_catalog.h"
#include "menus/main_menu_script.h"
#include "platform/loadingscreen/loading_screen.h"
#include "sdk/pref_keys.h"

using engine::Prefs;

namespace {

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
// Car numbers run from 0, so the last of the six is 5.
constexpr int kLastCar = CarCatalog::kCarCount - 1;

std::string ownedKey(int car) { return PrefKeys::BuyPrefix + std::to_string(car); }

// Car 0 is owned from the start and needs no stored key; the others count as owned only when their
// key holds 1.
bool owned(int car) { return car == 0 || Prefs::getInt(ownedKey(car)) == 1; }

void showOnly(std::vector<engine::Ref<engine::SceneObject>>& objects, int index) {
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) objects[i]->setActive(static_cast<int>(i) == index);
}

}  // namespace

// Brings the whole car panel in line with m_currentCar. The button caption set here also decides
// what SelectOrBuy does.
void MainMenuScript::ActivateCar() {
    const int n = m_currentCar;
    showOnly(m_Cars, n);
    showOnly(CarSpecification, n);
    const bool forSale = !owned(n);
    if (m_BtnText) {
        m_BtnText->text = forSale ? "Buy" : "Select";
        m_BtnText->color = forSale ? kRed : kWhite;
    }
    if (m_Price) {
        const CarSpec* spec = CarCatalog::shipped().car(n);
        // An owned car, or one the catalog does not hold, shows no price.
        m_Price->text = forSale && spec ? CarCatalog::priceCaption(spec->price) : "";
    }
    if (m_Notice) m_Notice->text = "";
}

void MainMenuScript::CarNext() {
    click();
    // Wraps from car 5 to car 0; a number outside the range also restarts at 0.
    m_currentCar = m_currentCar >= kLastCar || m_currentCar < 0 ? 0 : m_currentCar + 1;
    ActivateCar();
}

void MainMenuScript::CarPre() {
    click();
    // Wraps from car 0 to car 5, and a number outside the range lands on 5 too.
    m_currentCar = m_currentCar <= 0 || m_currentCar > kLastCar ? kLastCar : m_currentCar - 1;
    ActivateCar();
}

// Acts on the button's caption, so ActivateCar must have run for the current car. Buying only
// turns the caption to "Select"; a second press starts the drive.
void MainMenuScript::SelectOrBuy() {
    const int n = m_currentCar;
    if (!m_BtnText) return;
    if (m_BtnText->text == "Select") {
        click();
        Prefs::setInt(PrefKeys::CarSelected, n);
        // Career mode plays the level chosen on the level list; free mode the free-drive level.
        if (m_currentMode == ModeSelect::FreeMode) Prefs::setInt(PrefKeys::LevelSelected, kFreeDriveLevel);
        platform::LoadingScreen::load("MySceneMobile");
    }
    if (m_BtnText->text == "Buy") {
        click();
        const CarSpec* spec = CarCatalog::shipped().car(n);
        // Prevents paying twice for an owned car, or buying one that has no catalog price.
        if (owned(n) || !spec) return;
        const int coins = Prefs::getInt(PrefKeys::TotalCoins);
        // Having exactly the price is enough. With 4200 coins and a price of 5000, the notice asks
        // for 800 more.
        if (coins < spec->price) {  // short of coins: nothing changes but the player is told
            if (m_Notice) m_Notice->text = "Not enough coins: " + std::to_string(spec->price - coins) + " more needed";
            return;
        }
        Prefs::setInt(PrefKeys::TotalCoins, coins - spec->price);
        m_BtnText->text = "Select";
        m_BtnText->color = kWhite;
        Prefs::setInt(ownedKey(n), 1);
        if (m_Price) m_Price->text = "";
    }
}
