/*
 * Drives the alpha of one shared black rectangle through the animator, so a screen being left and
 * the next one shown work on the same shape.
 */
#include "app/fader.h"

namespace skidline::app {

void makeFader(Game& game) {
    if (game.fader) return;
    const ScreenMetrics& m = game.particles;
    game.fader = engine::Rect::make(m.screenWidth, m.screenHeight);
    game.fader->name = "fader";
    game.fader->fill = {0, 0, 0, 1};
    game.fader->x = m.centerX;
    game.fader->y = m.centerY;
    game.engine.stage().insert(game.fader);
}

void fadeIn(Game& game, double ms) {
    if (!game.fader) return;
    // An unfinished fade to black would otherwise go on pulling the alpha up against this one.
    game.engine.animator().cancelAll(game.fader.get());
    game.fader->toFront();
    game.engine.animator().to(game.fader, {.time = ms, .alpha = 0.0f});
}

void fadeOut(Game& game, double ms, std::function<void()> done) {
    if (!game.fader) {
        // Callers chain their next step on `done`, so it must run even with nothing to fade.
        if (done) done();
        return;
    }
    game.engine.animator().to(game.fader,
                              {.time = ms, .alpha = 1.0f, .onComplete = std::move(done)});
}

}  // namespace skidline::app
