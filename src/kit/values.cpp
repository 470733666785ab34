#include "kit/values.h"

#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace skidline::kit {

namespace {

constexpr float kStep = 2;
constexpr float kLeastSize = 2;

}  // namespace

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        const size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? end : end - from));
        if (end == std::string::npos) return lines;
        from = end + 1;
    }
}

TextMeasure fontMeasure(engine::Resources& resources) {
    return [&resources](const std::string& text, const std::string& font, float size) {
        const int whole = std::max(1, static_cast<int>(std::lround(size)));
        // Without the font file the layout estimates from the size, so fitting still ends.
        engine::ui::TextLayout layout(resources, font, whole);
        const float stretch = size / static_cast<float>(whole);
        // A text with line breaks is as wide as its widest line and as tall as all of them.
        float widest = 0;
        int lines = 0;
        for (const std::string& line : splitLines(text)) {
            widest = std::max(widest, layout.width(line));
            ++lines;
        }
        return TextExtent{widest * stretch,
                          layout.lineHeight() * stretch * static_cast<float>(lines)};
    };
}

Values::Values(const engine::ContentMetrics& metrics, TextMeasure measure)
    : x(metrics.contentWidth / 2),
      y(metrics.contentHeight / 2),
      l(metrics.screenOriginX),
      w(metrics.contentWidth - 2 * metrics.screenOriginX),
      r(l + w),
      t(metrics.screenOriginY),
      h(metrics.contentHeight - 2 * metrics.screenOriginY),
      b(t + h),
      measure_(std::move(measure)) {}

float Values::fitText(const std::string& text, const std::string& font, float size,
                      float maxWidthPercent, std::optional<float> maxHeight) const {
    auto fits = [&](float at) {
        const TextExtent extent = measure_(text, font, at);
        const float percent = extent.width / w * 100;
        return percent <= maxWidthPercent && (!maxHeight || extent.height <= *maxHeight);
    };
    // A size that is not a number could never be stepped down to the least one.
    if (!std::isfinite(size)) return size;
    float current = size;
    while (!fits(current)) {
        if (current <= kLeastSize) return current;
        if (current - kStep < kLeastSize) return kLeastSize;
        current -= kStep;
    }
    return current;
}

}  // namespace skidline::kit
