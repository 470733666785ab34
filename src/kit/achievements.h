#pragma once
// tovLib.achievements: the achievements a game gives its player. It keeps the names of the
// unlocked ones on the device (the cabinet "achievements", in unlock order), shows the whole
// list with rewards in a full-screen overlay, and announces a new unlock with a notice that
// slides down from the top of the screen and back up after three seconds.
//
// It looks like the leaderboard overlay (the same style settings and button look) and takes
// the Back key the same way: its handler is installed for the life of the module and reports
// every Back release as handled. The notices lie over any screen, just below the dialogs, so
// an alert always stays readable above them.

#include "engine/engine.h"
#include "engine/storage/cabinets.h"
#include "engine/subscription.h"
#include "engine/ui/button.h"
#include "engine/ui/table_view.h"
#include "kit/overlay_state.h"
#include "kit/overlay_style.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace skidline::kit {

inline constexpr const char* kAchievementsCabinet = "achievements";

struct Achievement {
    std::string name;    // unique in the list; the key its unlock is kept under
    int64_t reward = 0;  // coins
};

struct AchievementsServices {
    engine::Engine& engine;
    const Values& values;
    std::filesystem::path documents;  // where "achievements.txt" lives
};

class Achievements : public StyledOverlay {
  public:
    // Loads the unlocked names (an empty list the first time, or when the file holds no list
    // of names) and installs the Back-key handler.
    explicit Achievements(AchievementsServices services);
    ~Achievements();
    Achievements(const Achievements&) = delete;
    Achievements& operator=(const Achievements&) = delete;

    void init(std::vector<Achievement> list);
    // The list overlay; with no list given yet, an empty list and CLOSE.
    void show();
    // Unlocks the achievement at `index` (from 1): its reward when newly unlocked, else 0.
    // The module credits nothing itself.
    int64_t unlock(int index);
    bool ok() const { return state_.ok(); }
    bool isUnlocked(const std::string& name) const;

    const std::string& state() const { return state_.state(); }
    const std::vector<std::string>& unlocked() const { return unlocked_; }
    const std::vector<Achievement>& table() const { return table_; }
    // The notices on screen, oldest first.
    std::vector<engine::GroupPtr> notices() const;
    const std::shared_ptr<engine::ui::TableView>& list() const { return list_; }
    engine::ui::Button* closeButton() const { return closeButton_.get(); }

  private:
    void loadUnlocked();
    void renderRow(int index, engine::Group& row, float width, float height);
    void closeList();
    void showNotice(const Achievement& achievement);
    bool onKeyEvent(const engine::KeyEvent& event);

    AchievementsServices services_;
    engine::Log& log_;
    engine::Cabinets cabinets_;
    OverlayState state_;
    std::vector<Achievement> table_;
    std::vector<std::string> unlocked_;

    std::shared_ptr<engine::Rect> bg_;
    engine::Subscription bgTouch_;
    std::shared_ptr<engine::ui::TableView> list_;
    std::shared_ptr<engine::ui::Button> closeButton_;
    mutable std::vector<std::weak_ptr<engine::Group>> notices_;
    engine::Subscription backKey_;
};

}  // namespace skidline::kit
