#pragma once
// Empty stand-ins for the game's screens, so the shell's tests run without the screens
// module. The stand-in title makes the fader, as the real one does; each counts the Back keys
// the app hands it.

#include "app/fader.h"
#include "app/game.h"
#include "game_fixture.h"

#include <memory>
#include <string>

namespace skidline::app {

class StubScreen : public engine::Scene {
  public:
    StubScreen(Game& game, bool makesFader) : game_(game), makesFader_(makesFader) {}
    void create() override {
        if (makesFader_) makeFader(game_);
    }
    void show(engine::Phase phase) override {
        if (phase == engine::Phase::Will) fadeIn(game_);
    }
    void onBack() override { ++backs; }

    int backs = 0;  // Back keys the app passed to this screen

  private:
    Game& game_;
    bool makesFader_;
};

inline void registerStubScreens(Game& game) {
    for (std::string name : {"menu", "menu2", "garage", "tracks", "play"}) {
        game.engine.scenes().add(
            name, [&game, name] { return std::make_unique<StubScreen>(game, name == "menu"); });
    }
}

class StubbedGameFixture : public GameFixture {
  protected:
    void registerScenes(Game& game) override { registerStubScreens(game); }
};

}  // namespace skidline::app
