/*
 * Chooses at most one unseen card from the player's progress, coins and last used input, and draws
 * it into a group the caller supplies. The constructor restores the seen keys from the cabinet and
 * starts following the input. hasNews and drawNext both go through next, which works the choice
 * out afresh from the current profile, so nothing is held between the two calls. Drawing is what
 * marks a card as seen, in memory and in the cabinet.
 */
#include "screens/news_cards.h"

#include "screens/garage_scene.h"
#include "screens/track_select_scene.h"
#include "text/number_text.h"

#include <nlohmann/json.hpp>

namespace skidline::screens {

namespace {

constexpr const char* kCabinet = "news";
constexpr const char* kSeenKey = "seen";
constexpr const char* kTierNames[kTiers] = {"normal", "fast", "furious"};

constexpr float kCardWidth = 980, kCardHeight = 560;
constexpr float kTitleScale = 0.9f, kLineScale = 0.6f;
constexpr float kPictureHeight = 180;

// The scan runs upwards, so the highest unlocked mission wins. It reads var[1] up to var[kTiers *
// maxMissions], and var has to be that long.
std::optional<NewsCard> raceUnlocked(const app::PlayerData& profile, int maxMissions) {
    int newest = 1;
    for (int m = 1; m <= kTiers * maxMissions; ++m)
        if (profile.var[static_cast<size_t>(m)] == 1) newest = m;
    // Mission 1 is no news, and it is also the value left when nothing is unlocked. Returning here
    // also keeps a maxMissions of 0 away from the division below.
    if (newest == 1) return std::nullopt;
    // Missions count through all tracks of one tier before the next. With maxMissions 10, mission
    // 14 gives tier 13 / 10 + 1 = 2 and track 13 % 10 + 1 = 4, so "track 4, fast".
    const int tier = (newest - 1) / maxMissions + 1;
    const int track = (newest - 1) % maxMissions + 1;
    return NewsCard{
        "race:" + text::numberText(newest),
        "new race unlocked!",
        {"track " + text::numberText(track) + ", " + kTierNames[tier - 1], "is waiting for you."},
        std::string("Images/") + kTierNames[tier - 1] + ".png"};
}

// Offers the lowest-numbered car that is not owned and costs no more than the coins at hand; a
// price equal to the coins counts as affordable.
std::optional<NewsCard> carAffordable(const app::PlayerData& profile) {
    for (int k = 1; k <= kCars; ++k) {
        const long long cost = kCarCosts[static_cast<size_t>(k - 1)];
        if (profile.car[static_cast<size_t>(k)] == 1 || cost > profile.coins) continue;
        // Car pictures are numbered from 10, so car 3 shows Images/car12.png.
        return NewsCard{"car:" + text::numberText(k),
                        "a new car for you!",
                        {"car " + text::numberText(k) + " costs " +
                             text::numberText(static_cast<double>(cost)) + " coins:",
                         "buy it in the garage!"},
                        "Images/car" + text::numberText(9 + k) + ".png"};
    }
    return std::nullopt;
}

// Each kind of input has its own key, so a player who changes from touch to a gamepad still gets
// the gamepad's tip. The default shares the touch case, so every value yields a card.
NewsCard controlsTip(InputKind input) {
    switch (input) {
        case InputKind::Keyboard:
            return {"tip:keyboard",
                    "racing tip",
                    {"up or w: accelerate", "left, right: steer", "r: reverse, escape: pause"},
                    ""};
        case InputKind::Gamepad:
            return {"tip:gamepad",
                    "racing tip",
                    {"a or right trigger: go", "stick or d-pad: steer", "x: reverse, start: pause"},
                    ""};
        case InputKind::Touch:
        default:
            return {"tip:touch",
                    "racing tip",
                    {"hold the pedal to go,", "let it go to brake.", "tap r for reverse gear."},
                    ""};
    }
}

}  // namespace

std::optional<NewsCard> nextNews(const app::PlayerData& profile, int maxMissions, InputKind input,
                                 const std::set<std::string>& seen) {
    // The order of this list is the priority; a seen card lets the next candidate through.
    std::vector<std::optional<NewsCard>> candidates{raceUnlocked(profile, maxMissions),
                                                    carAffordable(profile), controlsTip(input)};
    for (auto& card : candidates)
        if (card && !seen.count(card->key)) return card;
    return std::nullopt;
}

NewsCards::NewsCards(app::Game& game) : game_(game), cabinets_(game.documents, game.log) {
    // A cabinet that does not load, or a value that is not an array, leaves seen_ empty, and
    // entries that are not strings are passed over.
    if (cabinets_.load(kCabinet))
        if (auto seen = cabinets_.get(kCabinet, kSeenKey); seen && seen->is_array())
            for (const auto& key : *seen)
                if (key.is_string()) seen_.insert(key.get<std::string>());
    engine::InputRouter& input = game_.engine.input();
    // Only notes the kind of input and returns false, leaving the key unclaimed.
    subscriptions_ += input.onKey([this](const engine::KeyEvent& key) {
        input_ = key.name.starts_with("gamepad:") ? InputKind::Gamepad : InputKind::Keyboard;
        return false;
    });
    subscriptions_ +=
        input.observeTouchStarts([this](const engine::TouchEvent&) { input_ = InputKind::Touch; });
}

std::optional<NewsCard> NewsCards::next() const {
    return nextNews(game_.playerData, game_.edit.max_missions, input_, seen_);
}

bool NewsCards::hasNews() {
    return next().has_value();
}

void NewsCards::drawNext(const engine::GroupPtr& card) {
    const auto news = next();
    if (!news) return;
    const app::ScreenMetrics& m = game_.particles;
    // The menus' own picture behind the card, as on the screens around it.
    auto backdrop = engine::Image::make(game_.engine.resources().image("Images/bg.png"));
    backdrop->x = m.centerX;
    backdrop->y = m.centerY;
    card->insert(backdrop);
    auto panel = engine::Rect::make(kCardWidth, kCardHeight, 36);
    panel->fill = {0.12f, 0.18f, 0.52f, 1};
    panel->stroke = {1.0f, 0.85f, 0.2f, 1};
    panel->strokeWidth = 8;
    panel->x = m.centerX;
    panel->y = m.centerY;
    card->insert(panel);

    // Title, picture and lines as one block in the middle of the card.
    const float lines = static_cast<float>(news->lines.size());
    // Without a picture the block is 140 from title to first line plus 60 for each further line,
    // centred as a whole. Three lines make 260: the title stands at centerY - 130 and the lines at
    // +10, +70 and +130.
    const float titleY =
        news->picture.empty() ? m.centerY - (140 + 60 * (lines - 1)) / 2 : m.centerY - 200;
    float y = news->picture.empty() ? titleY + 140 : m.centerY + 110;
    // One glyph list for the title and one for each line, sized before displayText is handed
    // references into the vector.
    texts_.assign(1 + news->lines.size(), {});
    game_.text->displayText(news->title, texts_[0], m.centerX, titleY, kTitleScale, card,
                            text::Align::Center);
    if (!news->picture.empty()) {
        auto picture = engine::Image::make(game_.engine.resources().image(news->picture));
        // The max keeps an image without height from dividing by zero. Pictures are only ever
        // shrunk: one 360 high gets 0.5, one 90 high would get 2 and stays at 1.
        const float scale = kPictureHeight / std::max(1.0f, picture->height());
        picture->xScale = picture->yScale = std::min(1.0f, scale);
        picture->x = m.centerX;
        picture->y = m.centerY - 40;
        card->insert(picture);
    }
    for (size_t i = 0; i < news->lines.size(); ++i, y += 60)
        game_.text->displayText(news->lines[i], texts_[i + 1], m.centerX, y, kLineScale, card,
                                text::Align::Center);

    // The key goes in before the set is written, so the saved array includes this card. The whole
    // set is stored as an array of strings, the form the constructor reads back.
    seen_.insert(news->key);
    cabinets_.create(kCabinet);
    cabinets_.set(kCabinet, kSeenKey, nlohmann::json(seen_));
    cabinets_.save(kCabinet);
}

}  // namespace skidline::screens
