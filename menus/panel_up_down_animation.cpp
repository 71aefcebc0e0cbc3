/*
 * Slides its own object home in one second, or to y -1000 in half a second.
 */
#include "menus/panel_up_down_animation.h"

#include "menus/widget_slide.h"

void PanelupDownAnimation::Up() { slideAnchored(object(), {0, 0, 0}, 1.0f); }
void PanelupDownAnimation::Down() { slideAnchored(object(), {0, -1000, 0}, 0.5f); }
