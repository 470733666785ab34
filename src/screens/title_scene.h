#pragma once
// The title screen `menu`: black, the game's icon at the top and "tap to play!" near the
// bottom. It makes the shared `fader`. A tap anywhere, even during the fade-in, fades to
// black and opens the main menu; the Back key closes the app. Once the main menu has taken
// its place, the title is discarded: nothing leads back to it.

#include "app/game.h"
#include "app/scene_names.h"
#include "text/bitmap_text.h"

namespace skidline::screens {

class TitleScene : public engine::Scene {
  public:
    static constexpr const char* kName = app::scenes::kTitle;

    explicit TitleScene(app::Game& game) : game_(game) {}

    void create() override;
    void show(engine::Phase phase) override;
    void hide(engine::Phase phase) override;
    void destroy() override;

  private:
    app::Game& game_;
    engine::ObjectPtr backdrop_, icon_;
    text::GlyphList prompt_;
    engine::Subscriptions whileShown_;
};

}  // namespace skidline::screens
