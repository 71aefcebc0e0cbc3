/*
 * Slides its own object home in one second, or to x -2000 in half a second.
 */
#include "menus/setting_panel_animation.h"

#include "menus/widget_slide.h"

void settingpanelAimation::come() { slideAnchored(object(), {0, 0, 0}, 1.0f); }
void settingpanelAimation::back() { slideAnchored(object(), {-2000, 0, 0}, 0.5f); }
