#include "screens/register_scenes.h"

#include "screens/garage_scene.h"
#include "screens/main_menu_scene.h"
#include "screens/news_cards.h"
#include "screens/title_scene.h"
#include "screens/track_select_scene.h"

#include <memory>

namespace skidline::screens {

namespace {

template <typename SceneType>
void add(app::Game& game) {
    game.engine.scenes().add(SceneType::kName,
                             [&game] { return std::make_unique<SceneType>(game); });
}

}  // namespace

void registerScenes(app::Game& game) {
    add<TitleScene>(game);
    add<MainMenuScene>(game);
    add<GarageScene>(game);
    add<TrackSelectScene>(game);
    // The interstitial on the way into the track selection tells the game's news.
    game.news = std::make_shared<NewsCards>(game);
}

}  // namespace skidline::screens
