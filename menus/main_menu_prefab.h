#pragma once
// The menu's start-of-menu ad hooks: with a connection, banners and the big banner are cleared,
// the selection interstitial is asked for on every arrival but the first of the run, and the
// menu banner is requested (again when a house ad is closed). Time goes back to scale 1 and the
// process-wide "first menu visit" flag is cleared.
#include "engine/core/component.h"
#include "engine/core/process_state.h"

class MainMenuPrefab : public engine::Component {
public:
    MainMenuPrefab() { setTicks(0); }
    // True until the first menu start with a connection (or the first gameplay start).
    static inline bool mainmenufirst = true;
    static inline const engine::KeepsInitialValues initialValues_{mainmenufirst};
    bool deleteit = true;
    void adaggain() { deleteit = true; }
    void OnCrossBtn_loadBanner(const void* obj, const void* args);

protected:
    void onStart() override;
    void onDisable() override;
};
