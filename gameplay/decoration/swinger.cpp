/*
 * Packs the fields into one endless local-space tween and passes it to the face's start function.
 */
#include "gameplay/decoration/swinger.h"

void Swinger::onStart() {
    start_(object(), platform::ParamTween::Hash(axis, value, "isLocal", true, "easetype", platform::easeName(easeType),
                                                "looptype", "pingPong", "time", time, "delay", delay));
}
