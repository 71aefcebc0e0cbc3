#pragma once
// The splash's cross-promotion greetings: the new-game popup, shown as a native dialog inviting
// the player to download another of the maker's apps, and the home ad, the full-screen house ad
// over the splash. Also the handlers of the in-scene popup panel (picture and close button).
#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "platform/android/native_dialog.h"

class PopupView : public engine::Component {
public:
    static inline engine::Ref<PopupView> PopupView_ins;
    static inline const engine::KeepsInitialValues initialValues_{PopupView_ins};

    PopupView() { setTicks(0); }

    void OnDialogPopUp();
    // Loads the full-screen picture overlay; false (nothing loaded) while another full-screen surface is up.
    bool FullScreenAd();
    void HomeAd();
    void cross();
    void crossShow();
    void OnImageClick();
    void OnCrossClick();

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    void onDialogComplete(platform::DialogState state);
};
