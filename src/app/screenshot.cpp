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

void installScreenshotKey(Game& game) {
    game.appHandlers += game.engine.input().onKey([&game](const engine::KeyEvent& key) {
        if (key.name == "s" && key.phase == engine::KeyPhase::Up) takeScreenshot(game);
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
        if (game.engine.platform().saveScreenshot(file))
            game.log.say("screenshot saved as {}", file.string());
        if (capture) capture->removeSelf();
    });
}

}  // namespace skidline::app
