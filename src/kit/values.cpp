#include "kit/values.h"

#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace skidline::kit {

namespace {

constexpr float kStep = 2;
constexpr float kLeastSize = 2;

}  // namespace

TextMeasure fontMeasure(engine::Resources& resources) {
    return [&resources](const std::string& text, const std::string& font, float size) {
        const int whole = std::max(1, static_cast<int>(std::lround(size)));
        // Without the font file the layout estimates from the size, so fitting still ends.
        engine::ui::TextLayout layout(resources, font, whole);
        const float stretch = size / static_cast<float>(whole);
        return TextExtent{layout.width(text) * stretch, layout.lineHeight() * stretch};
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
