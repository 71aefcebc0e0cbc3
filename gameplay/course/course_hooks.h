#pragma once
// What the gameplay code attaches to the course objects: one callback per kind of element, called
// by CourseBuilder right after the element's object (with its collider) is built. Empty callbacks
// are skipped.
#include <functional>

#include "engine/core/scene_object.h"
#include "gameplay/course/course_data.h"

struct CourseHooks {
    using Object = engine::SceneObject;
    // number: 1, 2, ... in file order, as in the object's name "Checkpoint <number>".
    std::function<void(Object&, int number)> onCheckpoint;
    std::function<void(Object&)> onFinish;      // named "Finish"
    std::function<void(Object&)> onFail;        // named "Fail"
    std::function<void(Object&, const CourseElement&)> onHurdle;  // tagged "Hurdle"; word = its motion
    std::function<void(Object&)> onCoin;        // tagged "coin"
    std::function<void(Object&)> onSlowMotion;
    std::function<void(Object&)> onRelease;
    std::function<void(Object&, float distance, float height)> onCameraZone;
    std::function<void(Object&)> onNitro;       // its forward is the push direction
    std::function<void(Object&, const CourseElement&)> onFlipRamp;  // the trigger over its lip; word = raised side
    std::function<void(Object&)> onSpawn;       // the spawn point: position and forward of the car
    std::function<void(Object&, const CourseElement&)> onDecor;   // the moving part; word = its motion
};
