#include "app/screen_metrics.h"

namespace skidline::app {

ScreenMetrics measureScreen(const engine::ContentMetrics& content) {
    ScreenMetrics m;
    m.centerX = content.contentWidth / 2;
    m.centerY = content.contentHeight / 2;
    // The letterbox is symmetric: the room shown left of the content is shown right of it too.
    m.screenLeft = content.screenOriginX;
    m.screenWidth = content.contentWidth - 2 * m.screenLeft;
    m.screenRight = m.screenLeft + m.screenWidth;
    m.screenTop = content.screenOriginY;
    m.screenHeight = content.contentHeight - 2 * m.screenTop;
    m.screenBottom = m.screenTop + m.screenHeight;
    return m;
}

}  // namespace skidline::app
