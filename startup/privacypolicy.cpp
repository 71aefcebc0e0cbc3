/*
 * Swaps between the privacy button and the open view with its close button; a reference that is
 * not set is skipped.
 */
#include "startup/privacypolicy.h"

namespace {
void setShown(engine::Ref<engine::SceneObject>& o, bool shown) {
    if (o) o->setActive(shown);
}
}  // namespace

void privacypolicy::OnPrivacyButtonClicked() {
    setShown(scrollview, true);
    setShown(crossbt, true);
    setShown(privacyButton, false);
}

void privacypolicy::OnExitButtonClicked() {
    setShown(scrollview, false);
    setShown(crossbt, false);
    setShown(privacyButton, true);
}
