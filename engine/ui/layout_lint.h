#pragma once
// Checks the UI on screen now for what a player would see as unfinished: a text that does not fit
// its rect or runs off the screen, a visible widget that covers another one that is neither its
// ancestor nor declared (LiesOver) to lie under it, and an interactable widget or a text inside
// the banner band at the top of the screen, where a banner would hide it.
//
// Texts are measured with Text::measure (the renderer's font metrics once the window layer has
// installed them); overlaps use a text's laid-out extent, not its whole rect, and every rect cut to
// the screen and to its scroll viewport.
#include <string>
#include <vector>

namespace engine {

struct LayoutLintOptions {
    float bannerBand = 100;  // canvas units at the top of the standard 1280 x 720 canvas
    // Canvases drawn at or above this order cover the banners, so the band does not hide them.
    int bannerSortingOrder = 29000;
    // Canvases left out of every check (the banners themselves, the lint's own overlays).
    std::vector<std::string> ignoredCanvases;
};

class LayoutLint {
public:
    // One line per finding, each naming the widgets by their object paths.
    static std::vector<std::string> check(const LayoutLintOptions& options = {});
};

}  // namespace engine
