#pragma once
// The leaderboard's screens, over whatever scene is showing: the loading indicator (a square
// pulsing in turn at three places, "please wait, loading", CANCEL), the score table (one row
// of 200 units per entry, the player's own in the second colours, CLOSE, CHANGE NAME and the
// scroll toggle) and the name entry over the table (a backdrop and a text field).
//
// Everything lies in one group kept on top of the stage below the dialogs, so the "error"
// alert shows over it. The background takes every touch, so nothing underneath is pressed
// through it.

#include "engine/engine.h"
#include "engine/subscription.h"
#include "engine/ui/button.h"
#include "engine/ui/table_view.h"
#include "engine/ui/text_field.h"

#include <memory>
#include <string>
#include <vector>

namespace skidline::kit::leaderboard {

class Dreamlo;

inline constexpr float kRowHeight = 200;

// One row of the table as it is laid out.
struct ShownRow {
    std::string rank;   // "N.  name"
    std::string score;  // the score text
    bool own = false;   // the player's own row
};

class LeaderboardOverlay {
  public:
    explicit LeaderboardOverlay(Dreamlo& client);
    ~LeaderboardOverlay();

    void drawTemp();
    // The table from the client's scoresTable, scrolled to the player's row.
    void drawScores();
    // CLOSE: the table, its buttons and the background go; idle 300 ms later.
    void closeAll();
    // CHANGE NAME: the name entry over the table.
    void changePlayerName();
    // Everything but the name entry.
    void removeAll();
    // The square, the loading text and CANCEL (the background stays).
    void removeLoading();
    // The field and its backdrop, with the keyboard focus; textTyped back to one blank.
    void closeNameEntry();

    bool backgroundShown() const { return bgTemp_ != nullptr; }
    bool loadingShown() const { return square_ != nullptr; }
    bool tableShown() const { return table_ != nullptr || closeButton_ != nullptr; }
    bool nameEntryShown() const { return textField_ != nullptr; }

    const std::string& focus() const { return focus_; }
    std::string scrollLabel() const;
    const std::vector<ShownRow>& rows() const { return rows_; }
    // The loading square on screen now, if any.
    const engine::Rect* square() const { return square_.get(); }
    const std::shared_ptr<engine::ui::TableView>& table() const { return table_; }
    engine::ui::TextField* textField() const { return textField_.get(); }
    // The buttons on screen by label ("CANCEL", "CLOSE", "CHANGE NAME", the scroll label);
    // nullptr when none.
    engine::ui::Button* button(const std::string& label) const;

  private:
    void showNextSquare();
    void scrollToggle();
    void renderRow(int index, engine::Group& row, float width, float height);
    void putOnTop(const engine::ObjectPtr& object);
    std::shared_ptr<engine::Text> makeText(const std::string& text, float size,
                                           engine::Color color) const;

    Dreamlo& client_;
    engine::Engine& engine_;
    engine::GroupPtr layer_;

    std::shared_ptr<engine::Rect> bgTemp_, square_, bgText_;
    std::shared_ptr<engine::Text> textTemp_;
    std::shared_ptr<engine::ui::Button> cancelButton_, closeButton_, changeNameButton_,
        scrollButton_;
    std::shared_ptr<engine::ui::TableView> table_;
    std::shared_ptr<engine::ui::TextField> textField_;
    engine::Subscription fieldInput_, bgTouch_, bgTextTouch_;
    engine::TimerId focusTimer_ = 0;

    int nextSquare_ = 0;  // 0, 1, 2: x - 75, x, x + 75
    std::string focus_ = "you";
    std::string textTyped_ = " ";
    std::vector<ShownRow> rows_;
};

}  // namespace skidline::kit::leaderboard
