#include "app/screenshot.h"

#include <fmt/format.h>

namespace skidline::app {

std::string screenshotStamp(const engine::DateTime& when) {
    return fmt::format("{}{}{}{}{}{}", when.year, when.month, when.day, when.hour, when.minute,
                       when.second);
}

std::string screenshotFileName(const engine::DateTime& when, int pixelWidth, int pixelHeight) {
    return fmt::format("{}x{}_{}.png", pixelWidth, pixelHeight, screenshotStamp(when));
}

namespace {

// A short white flash over the whole screen once the file is written, so the player knows the
// shot was taken. It takes no touches and is not in the picture.
void flashScreen(Game& game) {
    const ScreenMetrics& screen = game.particles;
    auto flash = engine::Rect::make(screen.screenWidth, screen.screenHeight);
    flash->name = "screenshot flash";
    flash->x = screen.centerX;
    flash->y = screen.centerY;
    flash->alpha = kScreenshotFlashAlpha;
    game.engine.stage().insert(flash);
    game.engine.animator().to(
        flash,
        {.time = kScreenshotFlashMs, .alpha = 0, .onComplete = [flash] { flash->removeSelf(); }});
}

}  // namespace

void installScreenshotKey(Game& game) {
    game.appHandlers += game.engine.input().onKey([&game](const engine::KeyEvent& key) {
        // "s" is this game's own habit, F12 the desktop's.
        const bool screenshotKey = key.name == "s" || key.name == "f12";
        if (screenshotKey && key.phase == engine::KeyPhase::Up) takeScreenshot(game);
        return false;
    });
}

void takeScreenshot(Game& game) {
    const auto& metrics = game.engine.stage().metrics();
    const auto file = game.documents /
                      screenshotFileName(game.clock.now(), metrics.pixelWidth, metrics.pixelHeight);
    // The capture covers the screen until the save, so the file shows the moment of the key
    // even though it is written later. Where nothing can be captured, the frame drawn at the
    // save is what the platform writes (or says it cannot).
    std::shared_ptr<engine::Image> capture;
    if (auto texture = game.engine.platform().captureFrame()) {
        capture =
            engine::Image::make(texture, metrics.actualContentWidth, metrics.actualContentHeight);
        capture->name = "screenshot";
        capture->x = metrics.contentWidth / 2;
        capture->y = metrics.contentHeight / 2;
        game.engine.stage().insert(capture);
    }
    game.engine.animator().after(kScreenshotSaveDelayMs, [&game, file, capture] {
        const bool saved = game.engine.platform().saveScreenshot(file);
        if (saved) game.log.say("screenshot saved as {}", file.string());
        if (capture) capture->removeSelf();
        if (saved) flashScreen(game);
    });
}

}  // namespace skidline::app
