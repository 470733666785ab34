#pragma once
// The game's own news, shown by the in-house interstitial on the way into the track
// selection: a race just unlocked, a car the player can now afford, a tip for the controls
// the player uses. A card is shown once; the cards seen are kept in the cabinet "news", so a
// player who has seen everything gets no interstitial until there is something new.

#include "app/game.h"
#include "engine/storage/cabinets.h"
#include "kit/in_house_interstitial.h"
#include "text/bitmap_text.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace skidline::screens {

enum class InputKind { Touch, Keyboard, Gamepad };

struct NewsCard {
    std::string key;  // what it tells, once: "race:6", "car:3", "tip:keyboard"
    std::string title;
    std::vector<std::string> lines;
    std::string picture;  // "Images/..." or empty
};

// The first card not yet seen, in the order: race unlocked, car affordable, controls tip.
std::optional<NewsCard> nextNews(const app::PlayerData& profile, int maxMissions, InputKind input,
                                 const std::set<std::string>& seen);

class NewsCards : public kit::NewsSource {
  public:
    explicit NewsCards(app::Game& game);

    bool hasNews() override;
    void drawNext(const engine::GroupPtr& card) override;
    InputKind lastInput() const { return input_; }

  private:
    std::optional<NewsCard> next() const;

    app::Game& game_;
    engine::Cabinets cabinets_;
    std::set<std::string> seen_;
    InputKind input_ = InputKind::Touch;
    std::vector<text::GlyphList> texts_;
    engine::Subscriptions subscriptions_;
};

}  // namespace skidline::screens
