/*
 * Hands the object to one local-space rotation tween at start; its ping-pong loop keeps it
 * swinging, so no update is needed.
 */
#include "gameplay/decoration/horizontal_rotation.h"

#include "platform/paramtween/param_tween.h"

void HorizontalRotation::onStart() {
    platform::ParamTween::RotateTo(object(), platform::ParamTween::Hash(axis, value, "isLocal", true, "easetype",
                                                                   platform::easeName(easeType), "looptype",
                                                                   "pingPong", "time", time, "delay", delay));
}
