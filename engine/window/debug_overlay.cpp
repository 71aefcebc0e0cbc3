/*
 * Keeps the frame times of the last two seconds and turns them into a text line and a bar graph.
 * recordFrame() feeds the samples, and queue() reads them to add quads and text to the UI batch,
 * drawing nothing itself. Times passed as now must not go backwards, because old samples are
 * dropped from the front only.
 */
#include "engine/window/debug_overlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/window/ui_renderer.h"

namespace engine {

namespace {
constexpr double kWindow = 2.0;
constexpr float kGraphWidth = 240, kGraphHeight = 60, kMargin = 8;
}  // namespace

void DebugOverlay::recordFrame(double now, double frameSeconds) {
    samples_.push_back({now, frameSeconds});
    while (!samples_.empty() && samples_.front().at < now - kWindow) samples_.pop_front();
}

// Divides the intervals, not the samples, by the time they span: 121 samples over 2 seconds give
// 120 / 2 = 60. Fewer than two samples, or no time between them, gives 0.
double DebugOverlay::framesPerSecond() const {
    if (samples_.size() < 2) return 0;
    double span = samples_.back().at - samples_.front().at;
    return span > 0 ? static_cast<double>(samples_.size() - 1) / span : 0;
}

void DebugOverlay::queue(UiRenderer& ui, int drawCalls) const {
    if (!visible) return;
    const GLuint white = ui.whiteTexture();
    const Rect panel{kMargin, kMargin, kGraphWidth + 16, kGraphHeight + 52};
    ui.addQuad(white, panel, {0, 0, 1, 1}, {0, 0, 0, 0.65f});
    const double last = samples_.empty() ? 0 : samples_.back().seconds;
    char line[96];
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  %d draws", framesPerSecond(), last * 1000.0, drawCalls);
    TextStyle style;
    style.pixelSize = 15;
    style.font = FontStyle::Bold;
    ui.addText(line, style, {panel.x + 8, panel.y + 6, kGraphWidth, 20}, {1, 1, 1, 1});

    // Bars right to left from the newest frame; the line marks 60 fps.
    const float baseY = panel.y + panel.height - 8, scale = kGraphHeight / 0.05f;  // 50 ms full height
    const double newest = samples_.empty() ? 0 : samples_.back().at;
    for (const Sample& s : samples_) {
        float x = panel.x + 8 + kGraphWidth - static_cast<float>((newest - s.at) / kWindow) * kGraphWidth;
        float h = std::min(kGraphHeight, static_cast<float>(s.seconds) * scale);
        // Green up to about 18.2 ms, yellow up to about 35.7 ms, red above. The limits lie
        // slightly past 60 and 30 fps timing, so small jitter does not change the colour.
        Color c = s.seconds <= 1.0 / 55 ? Color{0.3f, 0.9f, 0.4f, 1} : s.seconds <= 1.0 / 28 ? Color{1, 0.8f, 0.2f, 1} : Color{1, 0.3f, 0.3f, 1};
        ui.addQuad(white, {x - 1, baseY - h, 2, h}, {0, 0, 1, 1}, c);
    }
    const float target = static_cast<float>(1.0 / 60) * scale;
    ui.addQuad(white, {panel.x + 8, baseY - target, kGraphWidth, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.6f});
}

}  // namespace engine
