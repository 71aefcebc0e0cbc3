#pragma once
// Stand-in for the Android native two-button dialog: a modal card above every scene with a title,
// a message and two buttons. The first button opens the dialog's web address and completes with
// OK, the second completes with Cancel. Completion goes to every handler of `completed`, on the
// main thread. One dialog at a time: showing another replaces the one up.
#include <string>

#include "engine/core/event.h"
#include "engine/core/process_state.h"

namespace platform {

enum class DialogState { OK, Cancel };

class AndroidDialog {
public:
    static void show(const std::string& title, const std::string& message, const std::string& yesButton,
                     const std::string& noButton, const std::string& urlString);
    static bool showing();
    // What a tap on button 0 (the first) or 1 does; tests call it directly.
    static void press(int button);

    static inline engine::MulticastEvent<DialogState> completed;
    static inline const engine::KeepsInitialValues initialValues_{completed};

    static constexpr int kSortingOrder = 32000;  // above the ads' full-screen overlay
};

}  // namespace platform
