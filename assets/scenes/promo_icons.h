#pragma once
// A promoted-app icon for a menu or panel: a window that clips the icon, the icon (a tap opens the
// promoted app's store page) and, when it rotates, the next app's picture waiting beside it, which
// the slide brings into the window.
#include <string>

#include "engine/ui/ui_builders.h"

class MiniADdIcon_script;

// `layout` places the window in `parent`; the icon fills it.
MiniADdIcon_script* buildPromoIcon(engine::ui::UiParent parent, const std::string& name, const engine::ui::Layout& layout,
                                   bool rotating = true);
