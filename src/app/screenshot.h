#pragma once
// The screenshot key: releasing "s" captures the screen, shows the capture at the centre of
// the content, and 100 ms later saves it as a PNG in the documents folder and takes the
// capture away again. It never reports the key as handled.

#include "app/game.h"
#include "engine/system/date_time.h"

#include <string>

namespace skidline::app {

inline constexpr double kScreenshotSaveDelayMs = 100;
// The flash that says a screenshot was written: from this alpha to 0 over this time.
inline constexpr float kScreenshotFlashAlpha = 0.7f;
inline constexpr double kScreenshotFlashMs = 300;

// Year, month, day, hour, minute and second joined without separators or leading zeros:
// 5 January 2024, 09:03:07 gives "202415937".
std::string screenshotStamp(const engine::DateTime& when);

// "<width>x<height>_<stamp>.png", the size in device pixels.
std::string screenshotFileName(const engine::DateTime& when, int pixelWidth, int pixelHeight);

// Installs the handler for the life of the app (into game.appHandlers).
void installScreenshotKey(Game& game);

// What a release of "s" does.
void takeScreenshot(Game& game);

}  // namespace skidline::app
