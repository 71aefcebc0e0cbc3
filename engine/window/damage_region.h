#pragma once
// The parts of the screen a frame must draw again, as a few disjoint rectangles in whole pixels
// (y down), or the whole screen. Each added area grows to the pixels it touches plus one on every
// side; areas that overlap or nearly touch are merged as they come, so a widget and its caption
// end up one rectangle.
#include <vector>

namespace engine {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    long area() const { return static_cast<long>(width) * height; }
    bool operator==(const PixelRect&) const = default;
};

class DamageRegion {
public:
    void reset(int screenWidth, int screenHeight);
    void addWhole() { whole_ = true; }
    // An area in pixels, y down; what lies outside the screen is dropped.
    void add(float x0, float y0, float x1, float y1);
    // Merges down to at most `maxRects` rectangles, and into one when the box around them all
    // covers at most `uniteUpTo` pixels; the whole screen once they would cover more than half of
    // it (one pass over everything is then cheaper than several).
    void finish(int maxRects, long uniteUpTo = 0);
    bool whole() const { return whole_; }
    bool empty() const { return !whole_ && rects_.empty(); }
    const std::vector<PixelRect>& rects() const { return rects_; }
    long pixels() const;

private:
    void insert(PixelRect r);
    std::vector<PixelRect> rects_;
    int width_ = 0, height_ = 0;
    bool whole_ = false;
};

}  // namespace engine
