/*
 * Collects changed screen areas as pixel rectangles and reduces them to a few passes, or to the
 * whole screen. Call reset() first, since add() clips against the size it stores; add() hands each
 * clipped area to insert(), which absorbs close neighbours, and finish() then trims the list once
 * every area is in. Once whole_ is set, further areas are ignored until the next reset().
 */
#include "engine/window/damage_region.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Rectangles this close are one: drawing the gap costs less than another pass over the batch.
constexpr int kNear = 8;

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Both axes must be close, so a neighbour in the same row but far below does not count. A gap of 7
// pixels still merges, a gap of 8 does not.
bool near(const PixelRect& a, const PixelRect& b) {
    return a.x - kNear < b.x + b.width && b.x - kNear < a.x + a.width && a.y - kNear < b.y + b.height &&
           b.y - kNear < a.y + a.height;
}

}  // namespace

void DamageRegion::reset(int screenWidth, int screenHeight) {
    width_ = screenWidth;
    height_ = screenHeight;
    whole_ = false;
    rects_.clear();
}

void DamageRegion::add(float x0, float y0, float x1, float y1) {
    if (whole_) return;
    if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) {
        whole_ = true;  // no telling where it lies
        return;
    }
    if (x0 > x1 || y0 > y1) return;
    // Clamping comes before the cast because a huge or infinite float does not fit an int. One
    // pixel of slack past each edge keeps areas well outside recognisable: x1 = -5 becomes -1,
    // right becomes 0, and the area is dropped below.
    auto clampTo = [](float v, int size) {
        return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(size) + 1.0f));
    };
    // Edges from 10.2 to 20.5 give left 10 - 1 = 9 and right 21 + 1 = 22.
    const int left = std::max(0, clampTo(std::floor(x0), width_) - 1);
    const int top = std::max(0, clampTo(std::floor(y0), height_) - 1);
    const int right = std::min(width_, clampTo(std::ceil(x1), width_) + 1);
    const int bottom = std::min(height_, clampTo(std::ceil(y1), height_) + 1);
    if (right <= left || bottom <= top) return;
    insert({left, top, right - left, bottom - top});
}

void DamageRegion::insert(PixelRect r) {
    // A union can reach rectangles already passed over, so the scan starts again after each merge.
    // It ends when nothing in the list is near r, which keeps the list disjoint.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            if (!near(*it, r)) continue;
            r = unite(*it, r);
            rects_.erase(it);
            merged = true;
            break;
        }
    }
    rects_.push_back(r);
}

void DamageRegion::finish(int maxRects, long uniteUpTo) {
    if (whole_) return;
    if (rects_.size() > 1) {
        PixelRect box = rects_.front();
        for (const PixelRect& r : rects_) box = unite(box, r);
        if (box.area() <= uniteUpTo) rects_.assign(1, box);
    }
    // Each round removes two rectangles and inserts one, which may absorb more, so the loop ends.
    // The lower limit of 1 guarantees that a pair exists.
    while (static_cast<int>(rects_.size()) > std::max(1, maxRects)) {
        // Merge the pair whose union adds the least area drawn for nothing.
        std::size_t bestA = 0, bestB = 1;
        long bestGrowth = std::numeric_limits<long>::max();
        for (std::size_t a = 0; a < rects_.size(); ++a)
            for (std::size_t b = a + 1; b < rects_.size(); ++b) {
                const long growth = unite(rects_[a], rects_[b]).area() - rects_[a].area() - rects_[b].area();
                if (growth < bestGrowth) bestGrowth = growth, bestA = a, bestB = b;
            }
        const PixelRect u = unite(rects_[bestA], rects_[bestB]);
        // bestB is the larger index; erasing it first leaves bestA valid.
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestA));
        insert(u);
    }
    // The rectangles are disjoint, so the sum counts no pixel twice. On 100 by 100, 5000 pixels
    // stay partial and 5001 become whole.
    if (2 * pixels() > static_cast<long>(width_) * height_) whole_ = true;
}

long DamageRegion::pixels() const {
    if (whole_) return static_cast<long>(width_) * height_;
    long sum = 0;
    for (const PixelRect& r : rects_) sum += r.area();
    return sum;
}

}  // namespace engine
