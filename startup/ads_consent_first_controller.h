#pragma once
// The consent question: on the consent screen before the splash, and again in the main menu.
// The answer is the persistent int "ConsentAd" (1 given, 0 not given or withdrawn).
#include <string>

#include "engine/core/component.h"
#include "engine/core/process_state.h"

class AdsConsentFirstController : public engine::Component {
public:
    static inline int firstcount = 0;
    static inline const engine::KeepsInitialValues initialValues_{firstcount};

    engine::Ref<engine::SceneObject> consentad_untickpanel;
    engine::Ref<engine::SceneObject> consenttad_tickpanel;
    std::string imagePath1;
    std::string imagePath2;

    void On_tickbutton();
    void On_Untickbutton();
    void On_consentokbutton();
    void On_consentokMainbutton();
    void On_withdraw();

protected:
    void onStart() override;
};
