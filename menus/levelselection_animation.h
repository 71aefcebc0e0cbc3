#pragma once
// The level list's slide: in from the right, out to the left, then back to the right off-screen
// so the next entrance comes from the same side.
#include "engine/core/component.h"

class LevelselectionAnimation : public engine::Component {
public:
    void come();
    void back();
    void initialState();

private:
    int pendingReset_ = 0;  // the delayed initialState() of the last back()
};
