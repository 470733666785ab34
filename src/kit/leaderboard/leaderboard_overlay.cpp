/*
 * Builds and removes the loading indicator, the score table and the name entry, all inside one
 * stage group. drawTemp lays the background first; removeLoading leaves it in place, and
 * drawScores relies on it because it makes none. Presses and typed text go to the client, whose
 * state text is changed when the name entry opens and when CANCEL or CLOSE is used. Each element's
 * pointer doubles as its "is shown" flag, so removing an element also clears its pointer.
 */
#include "kit/leaderboard/leaderboard_overlay.h"

#include "engine/ui/dialogs.h"
#include "engine/ui/text_layout.h"
#include "kit/leaderboard/dreamlo.h"

#include <algorithm>
#include <array>

namespace skidline::kit::leaderboard {

namespace {

constexpr const char* kScrollFirst = "scroll 1st";
const std::string kMissing = "###";  // shown for a name or score the board left empty
constexpr const char* kScrollYou = "scroll you";
constexpr double kSquareHalfLifeMs = 100;  // grows over the first half, shrinks over the second
constexpr float kSquarePulse = 1.3f;
constexpr double kScrollMs = 300;
constexpr double kFocusDelayMs = 100;
constexpr float kBarHeight = 5;

// An empty pointer is skipped, so a repeated removal does nothing. The reset matters as much as
// the removal: backgroundShown, loadingShown and their like test only the pointer.
template <typename T>
void removeElement(std::shared_ptr<T>& element) {
    if (element) element->removeSelf();
    element.reset();
}

// A table is no display object itself, its view is. This non-template overload wins over the
// template for table_.
void removeElement(std::shared_ptr<engine::ui::TableView>& table) {
    if (table) table->view()->removeSelf();
    table.reset();
}

void removeButton(std::shared_ptr<engine::ui::Button>& button) {
    if (button) button->view()->removeSelf();
    button.reset();
}

}  // namespace

// The group joins the stage only with the first putOnTop, so a new overlay changes nothing on
// screen.
LeaderboardOverlay::LeaderboardOverlay(Dreamlo& client)
    : client_(client), engine_(client.services_.engine), layer_(engine::Group::make()) {
    layer_->name = "leaderboard";
}

LeaderboardOverlay::~LeaderboardOverlay() {
    // The timer and the field's callback both capture this, so they are stopped before anything
    // they use is taken apart.
    engine_.animator().cancelTimer(focusTimer_);
    fieldInput_ = {};
    removeAll();
    closeNameEntry();
    layer_->removeSelf();
}

void LeaderboardOverlay::putOnTop(const engine::ObjectPtr& object) {
    // Raised at each insertion, so the group also covers what the scene added to the stage since
    // the last one.
    if (!layer_->parent()) engine_.stage().insert(layer_);
    layer_->toFront();
    layer_->insert(object);
}

std::shared_ptr<engine::Text> LeaderboardOverlay::makeText(const std::string& text, float size,
                                                           engine::Color color) const {
    // Fonts come in whole sizes. Cutting the fraction off keeps the text within the width it was
    // fitted to: 29.5 is drawn at 29. The floor of 1 keeps a size below one usable.
    engine::ui::TextLayout layout(engine_.resources(), client_.style().font,
                                  std::max(1, static_cast<int>(size)));
    return layout.makeText(text, color);
}

void LeaderboardOverlay::drawTemp() {
    const Values& v = client_.services_.values;
    const OverlayStyle& style = client_.style();
    bgTemp_ = makeScreenCover(v, style.bgColor);
    bgTemp_->name = "leaderboard background";
    // Nothing underneath is pressed through the board.
    bgTouch_ = bgTemp_->onTouch([](const engine::TouchEvent&) { return true; });
    putOnTop(bgTemp_);

    // A new loading phase starts at the left place, wherever the previous one stopped.
    nextSquare_ = 0;
    showNextSquare();

    const std::string loadingText = "please wait, loading";
    textTemp_ = makeText(loadingText, v.fitText(loadingText, style.font, style.textSize, 85),
                         style.textColor);
    textTemp_->x = v.x;
    textTemp_->y = v.y - 150;
    putOnTop(textTemp_);

    // Starting 0.2 w left of the centre with a width of 0.4 w centres the button: with w = 1000
    // and x = 500 it spans 300 to 700.
    cancelButton_ = makeOverlayButton(engine_, v, style,
                                      {.label = "CANCEL",
                                       .left = v.x - 0.2f * v.w,
                                       .top = v.y + 150,
                                       .width = 0.4f * v.w,
                                       .widthPercent = 35,
                                       .onRelease = [this] {
                                           client_.state_.returnToIdleSoon();
                                           client_.stopRequest();
                                           removeLoading();
                                           removeElement(bgTemp_);
                                       }});
    putOnTop(cancelButton_->view());
}

// Each square lives for one pulse; its end calls this method again, which replaces it with one at
// the next place. With x = 360 the centres run 285, 360, 435, then 285 again. At its largest a
// square is 65 wide, less than the 75 between places.
void LeaderboardOverlay::showNextSquare() {
    const Values& v = client_.services_.values;
    const std::array<float, 3> places{v.x - 75, v.x, v.x + 75};
    removeElement(square_);
    square_ = engine::Rect::make(50, 50, 10);
    square_->name = "loading square";
    square_->fill = client_.style().textColor;
    square_->x = places[static_cast<size_t>(nextSquare_)];
    square_->y = v.y;
    nextSquare_ = (nextSquare_ + 1) % 3;
    putOnTop(square_);
    auto& animator = engine_.animator();
    animator.to(square_,
                {.time = kSquareHalfLifeMs, .xScale = kSquarePulse, .yScale = kSquarePulse});
    // The delay equals the growing time, so shrinking starts when growing ends. One pulse takes
    // 200 ms and a round of three 600 ms.
    animator.to(square_, {.time = kSquareHalfLifeMs,
                          .delay = kSquareHalfLifeMs,
                          .xScale = 1,
                          .yScale = 1,
                          .onComplete = [this] { showNextSquare(); }});
}

void LeaderboardOverlay::drawScores() {
    const Values& v = client_.services_.values;
    const OverlayStyle& style = client_.style();
    // Must agree with the "scroll 1st" label and the final scroll to the player's row, or the
    // first press of the toggle would go the wrong way.
    focus_ = "you";
    rows_.clear();

    engine::ui::TableViewDef def =
        overlayListDef(v, [this](int index, engine::Group& row, float width, float height) {
            renderRow(index, row, width, height);
        });
    table_ = engine::ui::TableView::make(engine_, std::move(def));
    table_->view()->name = "leaderboard table";
    putOnTop(table_->view());

    const auto& entries = client_.scoresTable();
    for (size_t i = 0; i < entries.size(); ++i) {
        // The client counts rows from 1, the table and rows_ from 0; the rank shown is the
        // client's number.
        const int row = static_cast<int>(i) + 1;
        const bool own = client_.isOwnRow(row, entries[i]);
        const std::string& name = entries[i].name.empty() ? kMissing : entries[i].name;
        // The texts are stored before the table learns of the row, so renderRow finds them
        // whenever it is asked to draw it.
        rows_.push_back({std::to_string(row) + ".  " + name,
                         entries[i].score.empty() ? kMissing : entries[i].score, own});
        table_->insertRow({.height = kRowHeight,
                           .color = own ? style.bgColor2 : style.bgColor,
                           .pressedColor = own ? style.bgColor : style.bgColor2});
    }

    // Three widths and three gaps take 0.96 of w, leaving 0.04 at the right. With l = 0 and w =
    // 1000 the buttons span 50 to 320, 370 to 640 and 690 to 960. They lie in the 100 units
    // overlayListDef keeps free below the list.
    const float width = 0.27f * v.w, gap = 0.05f * v.w, top = v.b - 100;
    const float closeLeft = v.l + gap;
    const float changeLeft = closeLeft + width + gap;
    const float scrollLeft = changeLeft + width + gap;
    closeButton_ = makeOverlayButton(
        engine_, v, style,
        {.label = "CLOSE", .left = closeLeft, .top = top, .width = width, .onRelease = [this] {
             closeAll();
         }});
    changeNameButton_ = makeOverlayButton(engine_, v, style,
                                          {.label = "CHANGE NAME",
                                           .left = changeLeft,
                                           .top = top,
                                           .width = width,
                                           .onRelease = [this] { changePlayerName(); }});
    // The font size is set once, here, while the label changes later, so it is fitted to "scroll
    // you" even though "scroll 1st" shows first.
    scrollButton_ = makeOverlayButton(engine_, v, style,
                                      {.label = kScrollFirst,
                                       .left = scrollLeft,
                                       .top = top,
                                       .width = width,
                                       .fitLabel = kScrollYou,
                                       .onRelease = [this] { scrollToggle(); }});
    for (auto* button : {&closeButton_, &changeNameButton_, &scrollButton_})
        putOnTop((*button)->view());

    table_->scrollToIndex(client_.playerRow() - 1, kScrollMs);
}

void LeaderboardOverlay::renderRow(int index, engine::Group& row, float width, float height) {
    if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return;
    const Values& v = client_.services_.values;
    const OverlayStyle& style = client_.style();
    const ShownRow& shown = rows_[static_cast<size_t>(index)];
    const engine::Color textColor = shown.own ? style.textColor2 : style.textColor;

    // Read again only to log empty fields, since rows_ already holds the replacement text. The
    // client's table must therefore keep at least as many entries as rows_ while this table is up.
    const ScoreEntry& entry = client_.scoresTable()[static_cast<size_t>(index)];
    if (entry.name.empty()) client_.log_.say("problem getting the name");
    const std::string& rank = shown.rank;
    // The 55 percent here and 25 for the score add up to the 80 between the two margins. With w =
    // 1000 the rank runs from 100 to at most 650 and the score begins at 650 or later, unless a
    // text is too wide even at the smallest fitted size.
    auto rankText = makeText(rank, v.fitText(rank, style.font, style.textSize, 55), textColor);
    rankText->anchorX = 0;
    rankText->x = 0.1f * v.w;
    rankText->y = height / 2;
    row.insert(rankText);

    if (entry.score.empty()) client_.log_.say("problem getting score");
    const std::string& score = shown.score;
    auto scoreText = makeText(score, v.fitText(score, style.font, style.textSize, 25), textColor);
    scoreText->anchorX = 1;
    scoreText->x = 0.9f * v.w;
    scoreText->y = height / 2;
    row.insert(scoreText);

    // The list draws no lines of its own, so each row carries its separator and scrolls with it.
    auto bar = engine::Rect::make(width, kBarHeight);
    bar->fill = shown.own ? style.lineColor2 : style.lineColor;
    bar->x = width / 2;
    bar->y = height - 2;
    row.insert(bar);
}

std::string LeaderboardOverlay::scrollLabel() const {
    return scrollButton_ ? scrollButton_->label() : "";
}

// focus_ tells where the list stands, the label where the next press goes. For a player in row 7,
// the first press scrolls to index 0 and offers "scroll you"; the second scrolls to index 6 and
// offers "scroll 1st".
void LeaderboardOverlay::scrollToggle() {
    if (!table_) return;
    int row = 1;
    if (focus_ == "you") {
        scrollButton_->setLabel(kScrollYou);
        focus_ = "up";
    } else {
        focus_ = "you";
        scrollButton_->setLabel(kScrollFirst);
        row = client_.playerRow();
    }
    table_->scrollToIndex(row - 1, kScrollMs);
    client_.log_.say("scrolled to row {}", row);
}

// The elements go at once, but the state text changes only after the delay. The loading text and
// CANCEL are not touched here; removeLoading takes those.
void LeaderboardOverlay::closeAll() {
    client_.state_.returnToIdleSoon();
    removeElement(square_);
    removeElement(table_);
    removeButton(closeButton_);
    removeElement(bgTemp_);
    removeButton(changeNameButton_);
    removeButton(scrollButton_);
}

void LeaderboardOverlay::removeLoading() {
    removeElement(square_);
    removeElement(textTemp_);
    removeButton(cancelButton_);
}

// Unlike closeAll, this schedules no return to idle, so the state text stays as it is.
void LeaderboardOverlay::removeAll() {
    removeLoading();
    removeElement(table_);
    removeButton(closeButton_);
    removeElement(bgTemp_);
    removeButton(changeNameButton_);
    removeButton(scrollButton_);
}

void LeaderboardOverlay::changePlayerName() {
    if (textField_ || !table_) return;  // one entry at a time, and only over the table
    const Values& v = client_.services_.values;
    client_.state_.set(kTexting);
    bgText_ = makeScreenCover(v, client_.style().bgColor);
    bgText_->name = "name entry backdrop";
    bgTextTouch_ = bgText_->onTouch([this](const engine::TouchEvent& e) {
        // Only the start of a touch submits; its later phases are swallowed, so one tap cannot
        // submit several times.
        if (e.phase != engine::TouchPhase::Began) return true;
        client_.log_.say("bg listener -> submittedText");
        // Copied because closeNameEntry overwrites textTyped_; the text handed on stays the same
        // even if the entry closes during the call.
        const std::string typed = textTyped_;
        client_.submittedText(typed);
        return true;
    });
    putOnTop(bgText_);

    textField_ = engine::ui::TextField::make(client_.services_.dialogs, v.x, v.t + 190, v.w, 200);
    fieldInput_ = textField_->onInput([this](const engine::ui::TextFieldEvent& e) {
        using Phase = engine::ui::TextFieldPhase;
        // Each edit is remembered for a tap on the backdrop, which brings no text of its own.
        // Ending or submitting uses the event's text instead.
        if (e.phase == Phase::Editing) {
            textTyped_ = e.text;
        } else if (e.phase == Phase::Ended || e.phase == Phase::Submitted) {
            client_.log_.say("text listener -> submittedText");
            const std::string text = e.text;
            client_.submittedText(text);
        }
    });
    putOnTop(textField_->view());
    engine_.animator().cancelTimer(focusTimer_);
    focusTimer_ = engine_.animator().after(kFocusDelayMs, [this] {
        focusTimer_ = 0;
        if (!textField_) return;
        client_.services_.dialogs.setFocus(textField_.get());
        client_.log_.say("setting focus on keyboard");
    });
}

void LeaderboardOverlay::closeNameEntry() {
    // The field's own events stop first: taking the focus away must not submit again.
    fieldInput_ = {};
    engine_.animator().cancelTimer(focusTimer_);
    focusTimer_ = 0;
    // Focus is released while the field still exists, and only if this field holds it, so another
    // field's focus is left alone.
    if (textField_ && textField_->focused()) client_.services_.dialogs.setFocus(nullptr);
    if (textField_) textField_->view()->removeSelf();
    textField_.reset();
    bgTextTouch_ = {};
    removeElement(bgText_);
    // Without this, a backdrop tap in the next entry could submit the previous entry's text.
    textTyped_ = " ";
}

// Compares current labels, so the scroll button is found only under the one it shows now. The
// overlay keeps ownership; the pointer must not be kept past the button's removal.
engine::ui::Button* LeaderboardOverlay::button(const std::string& label) const {
    for (const auto* button : {&cancelButton_, &closeButton_, &changeNameButton_, &scrollButton_})
        if (*button && (*button)->label() == label) return button->get();
    return nullptr;
}

}  // namespace skidline::kit::leaderboard
