#pragma once
// The hidden component that owns and advances every tween and delayed call, once per frame in the
// update pass. It lives on a persistent object made on first use. Internal to the tween package:
// use Tween.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "platform/tween/tween_record.h"

namespace platform {

class TweenRunner : public engine::Component {
public:
    // The runner, made when needed; nullptr (with an error log line) while the engine is not booted.
    static TweenRunner* instance();
    // The runner if one exists, without making one.
    static TweenRunner* existing();

    // Takes the record, gives it a fresh id and returns it.
    TweenRecord& add(TweenRecord record);
    TweenRecord* find(int id);
    bool cancel(int id);
    int cancelAll(const engine::SceneObject& object);
    void cancelAll();
    bool targets(const engine::SceneObject& object) const;
    int activeCount() const;

protected:
    void onCreate() override;
    void update() override;

private:
    // Returns true when the record is over after this step.
    bool advance(TweenRecord& record);
    static void applyValue(TweenRecord& record, engine::Vec3 value);
    static engine::Vec3 currentValue(const TweenRecord& record);
    void compact();

    std::vector<std::unique_ptr<TweenRecord>> records_;
    bool iterating_ = false;
    static inline int lastId_ = 0;
    static inline engine::Ref<TweenRunner> instance_;
    static inline const engine::KeepsInitialValues initialValues_{lastId_, instance_};
};

}  // namespace platform
