#include "startup/ads_consent_first_controller.h"

#include "engine/core/scene.h"
#include "engine/io/prefs.h"
#include "sdk/ad_event.h"
#include "sdk/pref_keys.h"
#include "startup/streaming_file.h"

using engine::Prefs;

namespace {
void setShown(engine::Ref<engine::SceneObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

// The unticked panel holds the tick and OK buttons: it is shown once its picture's load has
// ended, loaded or not, so a missing or damaged picture never keeps a new player out.
engine::Routine showUntickedPanel(std::string address, engine::Ref<engine::SceneObject> untick) {
    co_await StreamingFile::loadPicture(address, untick);
    if (Prefs::getInt(PrefKeys::ConsentAd, 0) == 0) setShown(untick, true);
}
}  // namespace

void AdsConsentFirstController::onStart() {
    if (firstcount == 0) {
        firstcount = 1;
        if (Prefs::getInt(PrefKeys::ConsentAd, 0) != 0) engine::Scenes::load(1);
    }
    imagePath1 = StreamingFile::address(StreamingFile::gameId() + "ConsentS1.jpg");
    imagePath2 = StreamingFile::address(StreamingFile::gameId() + "ConsentS2.jpg");
    startRoutine(showUntickedPanel(imagePath1, consentad_untickpanel));
    startRoutine(StreamingFile::loadPicture(imagePath2, consenttad_tickpanel));
}

void AdsConsentFirstController::On_tickbutton() {
    setShown(consenttad_tickpanel, true);
    setShown(consentad_untickpanel, false);
}

void AdsConsentFirstController::On_Untickbutton() {
    setShown(consenttad_tickpanel, false);
    setShown(consentad_untickpanel, true);
}

void AdsConsentFirstController::On_consentokbutton() {
    Prefs::setInt(PrefKeys::ConsentAd, 1);
    engine::Scenes::load(1);
}

void AdsConsentFirstController::On_consentokMainbutton() {
    Prefs::setInt(PrefKeys::ConsentAd, 1);
    ZebAdSdk::AdEvent::log("Main Menu Consent Check");
}

void AdsConsentFirstController::On_withdraw() {
    Prefs::setInt(PrefKeys::ConsentAd, 0);
    ZebAdSdk::AdEvent::log("Main Menu Consent UnCheck");
}
