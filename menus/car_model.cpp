/*
 * Only the car's number is used here: the look comes from that number's entry in the tuning table.
 */
#include "menus/car_model.h"

#include "platform/vehicle/vehicle_templates.h"
#include "platform/vehicle/vehicle_tuning_table.h"

engine::SceneObject* buildCarModel(engine::SceneObject& parent, const CarSpec& car, const std::string& name) {
    return platform::VehicleTemplates::buildDisplay(parent, platform::VehicleTuningTable::shipped().car(car.number), name);
}
