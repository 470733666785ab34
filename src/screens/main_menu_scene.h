#pragma once
// The main menu `menu2`, the hub: the race button (to track selection), the garage button,
// and "credits", which opens the credits alert. The Back key here offers to exit (the app's
// global key handler does that).

#include "app/game.h"
#include "screens/key_focus.h"

#include <memory>
#include "text/bitmap_text.h"

#include <vector>

namespace skidline::screens {

class MainMenuScene : public engine::Scene {
  public:
    static constexpr const char* kName = "menu2";

    explicit MainMenuScene(app::Game& game) : game_(game) {}

    void create() override;
    void show(engine::Phase phase) override;
    void hide(engine::Phase phase) override;
    void destroy() override;

  private:
    void pressForScene(const engine::ObjectPtr& button, const char* scene);
    void showCredits();

    app::Game& game_;
    engine::ObjectPtr backdrop_, picture_, raceButton_, garageButton_, creditsArea_;
    text::GlyphList creditsLabel_;
    engine::Subscriptions whileShown_;
    std::unique_ptr<KeyFocus> keyFocus_;  // while shown
};

}  // namespace skidline::screens
