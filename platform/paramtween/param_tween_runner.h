#pragma once
// The hidden component that owns and advances every parameter tween, once per frame in the update
// pass. It lives on a persistent object made on first use. Internal to the package: use ParamTween.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "platform/paramtween/param_tween_record.h"

namespace platform {

class ParamTweenRunner : public engine::Component {
public:
    // The runner, made when needed; nullptr while the engine is not booted.
    static ParamTweenRunner* instance();
    static ParamTweenRunner* existing();

    void add(ParamTweenRecord record);
    int stop(const engine::SceneObject& target);
    int count(const engine::SceneObject& target) const;

protected:
    void onCreate() override;
    void update() override;

private:
    // Writes this frame's value; returns true when the record is over.
    static bool advance(ParamTweenRecord& record);
    static engine::Vec3 currentValue(const ParamTweenRecord& record);
    static void applyValue(const ParamTweenRecord& record, engine::Vec3 value);

    std::vector<ParamTweenRecord> records_;
    static inline engine::Ref<ParamTweenRunner> instance_;
    static inline const engine::KeepsInitialValues initialValues_{instance_};
};

}  // namespace platform
