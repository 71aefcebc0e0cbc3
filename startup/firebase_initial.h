#pragma once
// Checks the Firebase SDK's dependencies when the splash starts.
#include "engine/core/component.h"

class FirebaseInitial : public engine::Component {
protected:
    void onStart() override;
};
