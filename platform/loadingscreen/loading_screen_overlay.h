#pragma once
// The component of the loading screen's overlay object (made by LoadingScreen::load): it follows
// one asynchronous scene load, fills its progress bar, and destroys its object when the load is
// done and the minimum display time has passed.
//
// Object tree: "LoadingScreen" (Canvas, sorting order kSortingOrder, persistent)
//   "Panel" (dark Image) / "LoadingText" (Text "Loading...") / "ProgressBar" (track Image)
//   / "ProgressBar/Fill" (Image, FilledHorizontal, fillAmount = progress).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AsyncOperation;
class Image;
}  // namespace engine

namespace platform {

class LoadingScreenOverlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 30000;

    LoadingScreenOverlay(std::string sceneName, float minimumDisplaySeconds);

    const std::string& sceneName() const { return sceneName_; }
    // Progress of the load shown by the bar, 0..1.
    float progress() const;
    engine::Image* progressFill() const { return fill_.get(); }
    // The load is done and the overlay is being removed (at the end of this frame).
    bool finished() const { return finished_; }

    // Builds the overlay tree on a new persistent object and starts the load; nullptr on failure.
    static LoadingScreenOverlay* show(const std::string& sceneName, float minimumDisplaySeconds);

protected:
    void onCreate() override;
    void update() override;

private:
    void buildWidgets();

    std::string sceneName_;
    float minimumDisplaySeconds_;
    double shownAt_ = 0;  // unscaled time
    bool finished_ = false;
    std::shared_ptr<engine::AsyncOperation> operation_;
    engine::Ref<engine::Image> fill_;
};

}  // namespace platform
