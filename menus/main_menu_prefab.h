#pragma once
// The menu's start-of-menu hooks: with a connection, the time scale goes back to 1 and the
// process-wide "first menu visit" flag is cleared.
#include "engine/core/component.h"

class MainMenuPrefab : public engine::Component {
public:
    MainMenuPrefab() { setTicks(0); }
    // True until the first menu start with a connection (or the first gameplay start).
    static inline bool mainmenufirst = true;
    bool deleteit = true;
    void adaggain() { deleteit = true; }

protected:
    void onStart() override;
};
