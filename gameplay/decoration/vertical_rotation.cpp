/*
 * Packs the fields into one parameter set for a local ping-pong move, so they need their values
 * before onStart runs.
 */
#include "gameplay/decoration/vertical_rotation.h"

#include "platform/paramtween/param_tween.h"

void VerticalRotation::onStart() {
    platform::ParamTween::MoveTo(object(), platform::ParamTween::Hash(axis, value, "isLocal", true, "easetype",
                                                                   platform::easeName(easeType), "looptype",
                                                                   "pingPong", "time", time, "delay", delay));
}
