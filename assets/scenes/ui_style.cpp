/*
 * Draws the look of the interface (rounded buttons, cards and icons) in code and puts it on engine
 * widgets. A shape is a yes/no test on a point; rasterize() samples it into a free region of one
 * shared texture and returns a sprite over that region. The texels are white or grey with the
 * outline in alpha, so a widget's colour tints them. iconSprite(), roundedSprite() and
 * cardSprite() draw on first use and keep the result, because atlas regions are not given back.
 * The widget helpers at the end build on those three.
 */
#include "assets/scenes/ui_style.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "engine/core/scene_object.h"

using engine::Color;
using engine::Sprite;
using engine::Texture;
using namespace engine::ui;

namespace ui_style {
namespace {

constexpr int kIconSize = 64;
constexpr int kSamples = 4;  // per axis, for smooth edges

// Coverage of the shape at (x, y), both -1..1 with y up.
using Shape = std::function<bool(float, float)>;

// Every sprite of the look shares one texture, so a row of buttons and icons draws in one batch.
struct Atlas {
    // The gap leaves empty texels between neighbours, so filtered sampling at a sprite's edge does
    // not pick up the next one.
    static constexpr int kWidth = 512, kHeight = 512, kGap = 2;
    std::shared_ptr<Texture> texture = std::make_shared<Texture>(kWidth, kHeight);
    int x = 0, y = 0, rowHeight = 0;
    Atlas() { texture->name = "UiAtlas"; }
    // Top-left corner of a free w x h region (shelf packing; the set of sprites is fixed and fits).
    std::pair<int, int> take(int w, int h) {
        // A row holds seven 64-texel icons: after the seventh, x is 7 * 66 = 462, and 462 + 64
        // passes 512, so the eighth starts a new row at y = 66. The row's height is that of its
        // tallest sprite.
        if (x + w > kWidth) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        // The clamp only keeps the region inside the texture and makes no room. Adding sprites
        // means checking that the rows still fit in kHeight.
        const std::pair<int, int> at{x, std::min(y, kHeight - h)};
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
        return at;
    }
};

Atlas& atlas() {
    static Atlas a;
    return a;
}

// `shade` darkens a texel (1 keeps it white), for a gloss baked into the sprite.
std::shared_ptr<Sprite> rasterize(int w, int h, const Shape& inside,
                                  const std::function<float(float)>& shade = [](float) { return 1.0f; }) {
    // Every call takes new atlas space, so callers keep the returned sprite instead of calling
    // again.
    Atlas& a = atlas();
    const auto [ox, oy] = a.take(w, h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid within the texel. Both axes run
                    // from -1 to 1 whatever w and h are, so a shape on a sprite that is not square
                    // must correct for the stretch itself.
                    const float x = ((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(w)) * 2 - 1;
                    // Flipped, because texel rows count downwards from the top while shapes have y
                    // up.
                    const float y = 1 - ((static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(h)) * 2;
                    hits += inside(x, y) ? 1 : 0;
                }
            const float yc = 1 - (static_cast<float>(py) + 0.5f) / static_cast<float>(h) * 2;
            const auto v = static_cast<std::uint8_t>(255 * std::clamp(shade(yc), 0.0f, 1.0f));
            // Alpha is the share of the 16 samples inside the shape: 8 hits give 255 * 8 / 16 =
            // 127. Texels outside still get the shade as their colour, so blended edges do not
            // darken towards black.
            a.texture->setPixel(ox + px, oy + py, v, v, v, static_cast<std::uint8_t>(255 * hits / (kSamples * kSamples)));
        }
    return Sprite::create(a.texture, {static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(w), static_cast<float>(h)},
                          0.5f, 0.5f, 100);
}

bool disc(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }
bool ring(float x, float y, float r0, float r1) {
    const float d = std::sqrt(x * x + y * y);
    return d >= r0 && d <= r1;
}
bool rect(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
// Inside the triangle a-b-c (either winding).
bool triangle(float x, float y, std::array<float, 6> p) {
    // The sign tells on which side of the edge from corner i to corner j the point lies. Inside,
    // all three signs agree; zero counts for both, so the edges belong to the triangle.
    auto side = [&](int i, int j) {
        return (p[2 * j] - p[2 * i]) * (y - p[2 * i + 1]) - (p[2 * j + 1] - p[2 * i + 1]) * (x - p[2 * i]);
    };
    const float a = side(0, 1), b = side(1, 2), c = side(2, 0);
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}
float angleOf(float x, float y) { return std::atan2(y, x); }

Shape shapeOf(Icon icon) {
    switch (icon) {
        case Icon::Coin:  // a rimmed disc with a raised bar, drawn in one tint
            // An inner radius of 0 makes the ring a full disc. The thin ring and the bar are cut
            // out of it and let the background show through.
            return [](float x, float y) { return ring(x, y, 0.0f, 0.92f) && !ring(x, y, 0.66f, 0.76f) && !rect(x, y, -0.12f, -0.42f, 0.12f, 0.42f); };
        case Icon::Lock:
            return [](float x, float y) {
                const bool body = rect(x, y, -0.62f, -0.85f, 0.62f, 0.12f) && !disc(x, y, 0, -0.3f, 0.14f);
                // Only the half of the ring above the body's top edge at 0.12 is kept, which makes
                // an arch standing on the body.
                const bool shackle = y > 0.12f && ring(x, y - 0.12f, 0.3f, 0.47f);
                return body || shackle;
            };
        case Icon::Pause:
            return [](float x, float y) { return rect(x, y, -0.6f, -0.75f, -0.15f, 0.75f) || rect(x, y, 0.15f, -0.75f, 0.6f, 0.75f); };
        case Icon::Camera:
            return [](float x, float y) {
                return (rect(x, y, -0.9f, -0.6f, 0.9f, 0.45f) && !ring(x, y + 0.07f, 0.2f, 0.36f)) ||
                       rect(x, y, -0.35f, 0.45f, 0.25f, 0.68f);
            };
        case Icon::Reset:
            return [](float x, float y) {
                const float a = angleOf(x, y);
                // The ring is open between 0.35 and 1.35 radians, about 20 to 77 degrees, and the
                // triangle puts an arrowhead in that opening.
                return (ring(x, y, 0.5f, 0.78f) && !(a > 0.35f && a < 1.35f)) ||
                       triangle(x, y, {0.95f, 0.35f, 0.3f, 0.4f, 0.62f, 1.0f});
            };
        case Icon::Play:
            return [](float x, float y) { return triangle(x, y, {-0.55f, -0.8f, -0.55f, 0.8f, 0.8f, 0}); };
        case Icon::Left:
            return [](float x, float y) { return triangle(x, y, {0.5f, -0.85f, 0.5f, 0.85f, -0.7f, 0}); };
        case Icon::Right:
            return [](float x, float y) { return triangle(x, y, {-0.5f, -0.85f, -0.5f, 0.85f, 0.7f, 0}); };
        case Icon::Gear:
            return [](float x, float y) {
                const float a = angleOf(x, y), d = std::sqrt(x * x + y * y);
                // Adding 7 pi keeps the fmod argument positive, as atan2 goes down to -pi. It is
                // 28 whole periods of pi / 4, so the teeth do not shift. Eight periods fit a turn,
                // half of each being tooth.
                const bool tooth = std::fmod(a + 7 * engine::kPi, engine::kPi / 4) < engine::kPi / 8;
                return d >= 0.28f && (d <= 0.62f || (tooth && d <= 0.9f));
            };
        case Icon::Star:
            return [](float x, float y) {
                const float a = angleOf(x, y) - engine::kPi / 2, d = std::sqrt(x * x + y * y);
                // t is 1 at a point of the star and 0 midway between two, so the radius runs from
                // 0.92 down to 0.4. Subtracting pi / 2 sets one point straight up; 10 pi is 25
                // whole periods and only keeps fmod positive.
                const float t = std::fabs(std::fmod(a + 10 * engine::kPi, 2 * engine::kPi / 5) - engine::kPi / 5) / (engine::kPi / 5);
                return d <= 0.4f + 0.52f * t * t;
            };
        case Icon::Home:
            return [](float x, float y) {
                return triangle(x, y, {-0.95f, 0.05f, 0.95f, 0.05f, 0, 0.9f}) ||
                       (rect(x, y, -0.62f, -0.85f, 0.62f, 0.1f) && !rect(x, y, -0.18f, -0.85f, 0.18f, -0.3f));
            };
        case Icon::Exit:
            return [](float x, float y) {
                return (std::fabs(x - y) < 0.22f || std::fabs(x + y) < 0.22f) && std::fabs(x) < 0.75f && std::fabs(y) < 0.75f;
            };
        case Icon::Nitro:
            return [](float x, float y) {
                // The second triangle is the first turned by half a turn about the centre; they
                // overlap there and form a bolt.
                return triangle(x, y, {0.25f, 0.95f, -0.55f, -0.1f, 0.1f, -0.1f}) ||
                       triangle(x, y, {-0.1f, 0.1f, 0.55f, 0.1f, -0.25f, -0.95f});
            };
        case Icon::Car:
            return [](float x, float y) {
                const bool shell = rect(x, y, -0.95f, -0.35f, 0.95f, 0.15f) || rect(x, y, -0.5f, 0.1f, 0.3f, 0.55f);
                const bool arches = disc(x, y, -0.5f, -0.4f, 0.26f) || disc(x, y, 0.55f, -0.4f, 0.26f);
                const bool tyres = disc(x, y, -0.5f, -0.4f, 0.18f) || disc(x, y, 0.55f, -0.4f, 0.18f);
                // The tyres are added after the wider arches are cut, which leaves a clear gap of
                // 0.08 around each tyre.
                return (shell && !arches) || tyres;
            };
        case Icon::Grid:
            return [](float x, float y) {
                // Each axis wraps once at the middle, giving two cells per axis and so four
                // squares with margins of 0.12.
                const float fx = std::fmod(x + 1, 1.0f), fy = std::fmod(y + 1, 1.0f);
                return std::fabs(x) < 0.9f && std::fabs(y) < 0.9f && fx > 0.12f && fx < 0.88f && fy > 0.12f && fy < 0.88f;
            };
        case Icon::Flag:
            return [](float x, float y) {
                const bool pole = rect(x, y, -0.75f, -0.95f, -0.6f, 0.9f);
                const bool cloth = rect(x, y, -0.6f, 0.0f, 0.85f, 0.9f);
                // The cloth is 1.45 by 0.9, so cells of 0.29 by 0.3 make five columns and three
                // rows, filled where column plus row is even.
                const bool check = (static_cast<int>(std::floor((x + 0.6f) / 0.29f)) + static_cast<int>(std::floor(y / 0.3f))) % 2 == 0;
                return pole || (cloth && check);
            };
        case Icon::Wheel:  // a rim and a hub (the spokes are drawn apart, so they can turn)
            return [](float x, float y) { return ring(x, y, 0.74f, 0.96f) || disc(x, y, 0, 0, 0.22f); };
        case Icon::Dot:
            return [](float x, float y) { return disc(x, y, 0, 0, 0.95f); };
        case Icon::None: break;
    }
    // Icon::None gets an empty shape, which rasterizes to a fully transparent sprite.
    return [](float, float) { return false; };
}

}  // namespace

std::shared_ptr<Sprite> iconSprite(Icon icon) {
    static std::map<Icon, std::shared_ptr<Sprite>> made;
    // A first lookup inserts a null pointer, which the next line takes as the sign to draw.
    auto& sprite = made[icon];
    if (!sprite) sprite = rasterize(kIconSize, kIconSize, shapeOf(icon));
    return sprite;
}

std::shared_ptr<Sprite> roundedSprite() {
    static const std::shared_ptr<Sprite> sprite = rasterize(
        96, 48,
        [](float x, float y) {
            // Corners of radius 0.5 in y units: the sprite is twice as wide as high.
            const float ax = std::fabs(x) * 2, ay = std::fabs(y);
            // Doubling x makes its units match those of y, so the corners are round: 0.5 is 12
            // texels on both axes. At the very corner cx and cy are both 0.5, and 0.25 + 0.25
            // exceeds 0.25, so it stays clear.
            const float cx = std::max(0.0f, ax - 1.5f), cy = std::max(0.0f, ay - 0.5f);
            return cx * cx + cy * cy <= 0.25f;
        },
        // A gloss: the upper half bright, the lower half a shade darker.
        [](float y) { return y > 0.05f ? 1.0f : 0.8f; });
    return sprite;
}

// Finds the caption by the child name "Text" and returns null if that child or its Text component
// is absent. The button itself must not be null.
engine::Text* captionOf(engine::Button* b) {
    engine::SceneObject* text = b->object().findChild("Text");
    return text ? text->getComponent<engine::Text>() : nullptr;
}

engine::Image* iconImage(UiParent parent, const std::string& name, Icon icon, const Layout& layout, Color color) {
    engine::Image* image = makeImage(parent, name, iconSprite(icon), layout, color);
    image->preserveAspect = true;
    // Taps pass through to whatever lies beneath, such as the button that carries the icon.
    image->raycastTarget = false;
    return image;
}

// Cards are larger than buttons: the same corners on a bigger sprite keep them small when stretched.
std::shared_ptr<Sprite> cardSprite() {
    static const std::shared_ptr<Sprite> sprite = rasterize(160, 160, [](float x, float y) {
        // The radius is 0.2 of the half size, 16 of 80 texels, and 0.04 is its square.
        const float cx = std::max(0.0f, std::fabs(x) - 0.8f), cy = std::max(0.0f, std::fabs(y) - 0.8f);
        return cx * cx + cy * cy <= 0.04f;
    });
    return sprite;
}

// Swaps only the sprite and leaves colour and layout alone. Paths are looked up from root, and one
// that finds no object or no Image is skipped silently. A path in both lists ends up with the
// button sprite.
void restyle(engine::SceneObject& root, const std::vector<std::string>& cards, const std::vector<std::string>& buttons) {
    auto give = [&root](const std::string& path, const std::shared_ptr<Sprite>& sprite) {
        engine::SceneObject* o = root.findChild(path);
        if (engine::Image* image = o ? o->getComponent<engine::Image>() : nullptr) image->sprite = sprite;
    };
    for (const std::string& path : cards) give(path, cardSprite());
    for (const std::string& path : buttons) give(path, roundedSprite());
}

engine::Image* card(UiParent parent, const std::string& name, const Layout& layout, Color color) {
    engine::Image* image = makePanel(parent, name, layout, color);
    image->sprite = cardSprite();
    return image;
}

engine::Button* button(UiParent parent, const std::string& name, const std::string& caption, const Layout& layout,
                       Color color, Icon icon, int fontSize) {
    engine::Button* b = makeButton(parent, name, caption, layout, color);
    if (engine::Image* face = b->object().getComponent<engine::Image>()) face->sprite = roundedSprite();
    engine::Text* text = captionOf(b);
    if (text) {
        text->fontSize = fontSize;
        text->color = kLight;
        text->bold = true;
    }
    if (icon != Icon::None) {
        // Icon and caption are measured from the layout's sizeDelta, not the built widget, so
        // sizeDelta.y has to carry the button's height.
        const float h = layout.sizeDelta.y;
        // The cap takes effect above a height of 80, where 0.55 * h passes 44.
        const float side = std::min(h * 0.55f, 44.0f);
        if (caption.empty()) {
            iconImage(b, "Icon", icon, Layout::centered(0, 0, h * 0.6f, h * 0.6f));
        } else {
            iconImage(b, "Icon", icon, Layout::anchored({0, 0.5f}, {h * 0.28f, 0}, {side, side}));
            if (text) {
                auto* rt = text->object().getComponent<engine::RectTransform>();
                // Moves the caption clear of the icon. For a height of 60 the icon's side is 33,
                // so the text starts 16.8 + 33 = 49.8 from the left and ends 9 before the right
                // edge.
                rt->apply(Layout::stretch({0, 0}, {1, 1}, {h * 0.28f + side, 0}, {-h * 0.15f, 0}));
            }
        }
    }
    return b;
}

}  // namespace ui_style
