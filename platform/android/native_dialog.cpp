/*
 * Builds a modal card from UI objects and reports the pressed button through `completed`. A single
 * static Dialog holds the root object and the address of the dialog on screen. show() closes an
 * earlier dialog, fills that record and builds the widgets; both buttons lead to press(), which
 * closes the dialog before it opens the address or invokes the handlers.
 */
#include "platform/android/native_dialog.h"

#include "engine/core/application.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/io/log.h"
#include "engine/ui/ui_builders.h"

namespace platform {

namespace {

namespace ui = engine::ui;

struct Dialog {
    engine::Ref<engine::SceneObject> root;
    std::string url;
};

Dialog& dialog() {
    static Dialog d;
    return d;
}
const engine::KeepsInitialValues kDialogAtStart{dialog()};

void close() {
    Dialog& d = dialog();
    if (engine::SceneObject* root = d.root.get()) engine::SceneObject::destroy(root);
    // Emptied at once, so showing() turns false without depending on when the destroyed object
    // goes away.
    d.root = {};
}

}  // namespace

void AndroidDialog::show(const std::string& title, const std::string& message, const std::string& yesButton,
                         const std::string& noButton, const std::string& urlString) {
    // A dialog replaced this way goes without invoking `completed`.
    close();
    Dialog& d = dialog();
    d.url = urlString;
    engine::SceneObject* root = engine::SceneObject::create("AndroidDialog");
    engine::SceneObject::dontDestroyOnLoad(root);
    d.root = root;
    engine::Canvas* canvas = ui::makeCanvas("DialogCanvas", kSortingOrder, root);
    ui::makePanel(canvas, "Dim", ui::Layout::fill(), {0, 0, 0, 0.55f});  // modal: takes every tap
    engine::Image* card = ui::makePanel(canvas, "Card", ui::Layout::centered(0, 0, 960, 270), {0.97f, 0.97f, 0.97f, 1});
    const engine::Color ink{0.1f, 0.1f, 0.12f, 1};
    ui::makeText(card, "Title", title, ui::Layout::anchored({0.5f, 1}, {0, -30}, {900, 60}), 38,
                 engine::TextAlignment::MiddleLeft, ink);
    ui::makeText(card, "Message", message, ui::Layout::anchored({0.5f, 1}, {0, -106}, {900, 70}), 26,
                 engine::TextAlignment::UpperLeft, ink);
    ui::makeButton(card, "NoButton", noButton, ui::Layout::anchored({1, 0}, {-250, 24}, {200, 70}))->onClick +=
        [] { press(1); };
    ui::makeButton(card, "YesButton", yesButton, ui::Layout::anchored({1, 0}, {-24, 24}, {200, 70}))->onClick +=
        [] { press(0); };
    engine::Log::info("AndroidDialog: " + title);
}

bool AndroidDialog::showing() { return static_cast<bool>(dialog().root); }

void AndroidDialog::press(int button) {
    // Makes a second press on the same dialog do nothing, so one dialog completes at most once.
    if (!showing()) return;
    const std::string url = dialog().url;
    // Closed before the handlers run, so a handler may call show() and its new dialog stays up.
    close();
    if (button == 0) {
        // An empty address opens nothing, but the press still completes with OK.
        if (!url.empty()) engine::Application::openURL(url);
        completed.invoke(DialogState::OK);
    } else {
        completed.invoke(DialogState::Cancel);
    }
}

}  // namespace platform
