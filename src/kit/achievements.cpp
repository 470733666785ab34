/*
 * Keeps the unlocked achievements as a list of names, saved in a cabinet, and draws both the
 * overlay list and the unlock notices from them. The table given to init() supplies names and
 * rewards, so it has to be set before unlock() can find an entry or show() has rows to add.
 * Unlocking appends the name, saves, raises a notice and returns the reward for the caller to
 * credit. The overlay is closed by CLOSE or the Back key through the same two steps, while notices
 * live on the stage independently of it and are tracked only weakly.
 */
#include "kit/achievements.h"

#include "engine/ui/text_layout.h"

#include <algorithm>

namespace skidline::kit {

namespace {

constexpr float kRowHeight = 200;
constexpr float kBarHeight = 5;
constexpr double kSlideMs = 400;
constexpr double kNoticeStaysMs = 3000;  // from its appearing to its going back up

const OverlayStyle kStartStyle{.textSize = 35};

// A stored "unlocked" that is a list of names.
bool isListOfNames(const std::optional<nlohmann::json>& value) {
    // The order matters: the optional is tested before it is read, and the array type before its
    // elements. An empty array passes, as it is the normal state before the first unlock.
    return value && value->is_array() &&
           std::all_of(value->begin(), value->end(), [](const auto& v) { return v.is_string(); });
}

}  // namespace

Achievements::Achievements(AchievementsServices services)
    : StyledOverlay(kStartStyle),
      services_(std::move(services)),
      log_(services_.engine.log()),
      cabinets_(services_.documents, log_),
      state_(services_.engine.animator()) {
    loadUnlocked();
    backKey_ = services_.engine.input().onKey(
        [this](const engine::KeyEvent& event) { return onKeyEvent(event); });
}

Achievements::~Achievements() {
    closeList();
    // notices() returns a separate vector of owning pointers, so removing the groups does not
    // disturb this loop.
    for (const auto& notice : notices()) notice->removeSelf();
}

void Achievements::loadUnlocked() {
    if (!cabinets_.load(kAchievementsCabinet)) {
        log_.say("creating data cabinet");
        cabinets_.create(kAchievementsCabinet);
        cabinets_.set(kAchievementsCabinet, "unlocked", nlohmann::json::array());
    } else if (!isListOfNames(cabinets_.get(kAchievementsCabinet, "unlocked"))) {
        cabinets_.setAside(kAchievementsCabinet, "\"unlocked\" is not a list of names");
        cabinets_.create(kAchievementsCabinet);
        cabinets_.set(kAchievementsCabinet, "unlocked", nlohmann::json::array());
    }
    cabinets_.save(kAchievementsCabinet);
    // Both repair branches store an empty array and the remaining path has passed isListOfNames().
    // The reads below depend on that: value() throws on an empty optional and get<std::string>()
    // on an element that is not a string.
    const nlohmann::json names = cabinets_.get(kAchievementsCabinet, "unlocked").value();
    for (const auto& name : names) unlocked_.push_back(name.get<std::string>());
}

void Achievements::init(std::vector<Achievement> list) {
    // Unlocks are matched by name, so a new table may reorder its entries without losing them, but
    // renaming an entry makes it count as locked.
    table_ = std::move(list);
}

bool Achievements::isUnlocked(const std::string& name) const {
    return std::find(unlocked_.begin(), unlocked_.end(), name) != unlocked_.end();
}

void Achievements::show() {
    if (list_) return;  // already open
    const Values& v = services_.values;
    // A return to idle still pending from a recent close must not end the activated state of the
    // list now opening, since the Back key closes it only in that state.
    state_.dropPendingReturn();
    state_.set(kActivated);

    bg_ = makeScreenCover(v, style_.bgColor);
    bg_->name = "achievements background";
    // Nothing underneath is pressed through the list.
    bgTouch_ = bg_->onTouch([](const engine::TouchEvent&) { return true; });
    services_.engine.stage().insert(bg_);

    engine::ui::TableViewDef def =
        overlayListDef(v, [this](int index, engine::Group& row, float width, float height) {
            renderRow(index, row, width, height);
        });
    list_ = engine::ui::TableView::make(services_.engine, std::move(def));
    list_->view()->name = "achievements list";
    for (const Achievement& achievement : table_) {
        const bool done = isUnlocked(achievement.name);
        list_->insertRow({.height = kRowHeight,
                          .color = done ? style_.bgColor2 : style_.bgColor,
                          .pressedColor = done ? style_.bgColor : style_.bgColor2});
    }
    services_.engine.stage().insert(list_->view());

    closeButton_ = makeOverlayButton(services_.engine, v, style_,
                                     {.label = "CLOSE",
                                      .left = v.x - 0.25f * v.w,
                                      .top = v.b - 100,
                                      .width = 0.5f * v.w,
                                      .onRelease = [this] {
                                          // The state change comes first because closeList() lets
                                          // go of the button this handler belongs to. Add nothing
                                          // after closeList() that relies on the captured pointer.
                                          state_.returnToIdleSoon();
                                          closeList();
                                      }});
    services_.engine.stage().insert(closeButton_->view());
}

void Achievements::renderRow(int index, engine::Group& row, float width, float height) {
    // Rows count from 0, unlike the index of unlock(), which counts from 1.
    if (index < 0 || static_cast<size_t>(index) >= table_.size()) return;
    const Values& v = services_.values;
    const Achievement& achievement = table_[static_cast<size_t>(index)];
    const bool done = isUnlocked(achievement.name);
    const engine::Color textColor = done ? style_.textColor2 : style_.textColor;
    auto& engine = services_.engine;

    auto name =
        makeTextBlock(engine, achievement.name, style_.font,
                      v.fitText(achievement.name, style_.font, style_.textSize, 50), textColor);
    placeText(*name, 0.05f * v.w, height / 2, 0, 0.5f);
    row.insert(name);

    const std::string rewardText =
        done ? "Already unlocked!"
             : "Unlock to get:\n " + std::to_string(achievement.reward) + " coins!";
    auto reward = makeTextBlock(engine, rewardText, style_.font,
                                v.fitText(rewardText, style_.font, style_.textSize, 35), textColor);
    placeText(*reward, 0.95f * v.w, height / 2, 1, 0.5f);
    row.insert(reward);

    auto bar = engine::Rect::make(width, kBarHeight);
    bar->fill = done ? style_.lineColor2 : style_.lineColor;
    // The bar is placed by its centre: in a row 200 high its 5 units run from 195.5 to 200.5.
    bar->x = width / 2;
    bar->y = height - 2;
    row.insert(bar);
}

void Achievements::closeList() {
    // Each part is checked for null, so this may run with nothing open, as it can from the
    // destructor. Resetting list_ is what lets show() build the overlay again.
    if (list_) list_->view()->removeSelf();
    list_.reset();
    if (closeButton_) closeButton_->view()->removeSelf();
    closeButton_.reset();
    bgTouch_ = {};
    if (bg_) bg_->removeSelf();
    bg_.reset();
}

int64_t Achievements::unlock(int index) {
    // Testing for less than 1 first keeps a negative index from turning into a huge size_t. With
    // three entries, 1 to 3 are accepted.
    if (index < 1 || static_cast<size_t>(index) > table_.size()) {
        log_.say("wrong achievement ID for unlock");
        log_.say("already unlocked");
        return 0;
    }
    const Achievement& achievement = table_[static_cast<size_t>(index) - 1];
    if (isUnlocked(achievement.name)) {
        log_.say("already unlocked");
        return 0;
    }
    // Appending keeps the unlock order in the saved list. The reward is paid out once per name,
    // even across restarts, because loaded names count as unlocked. A result of 0 can also mean a
    // new unlock whose reward is 0.
    unlocked_.push_back(achievement.name);
    cabinets_.set(kAchievementsCabinet, "unlocked", unlocked_);
    cabinets_.save(kAchievementsCabinet);
    showNotice(achievement);
    return achievement.reward;
}

void Achievements::showNotice(const Achievement& achievement) {
    const Values& v = services_.values;
    auto notice = engine::Group::make();
    notice->name = "achievement notice";
    notice->x = v.x;
    // The box is 120 high around this point, so it starts with its lower edge 10 below the top of
    // the screen, rests between 20 and 140 below it, and leaves until that edge is 220 above.
    notice->y = v.t - 50;

    auto box = engine::Rect::make(0.8f * v.w, 120, 10);
    box->fill = style_.bgColor;
    box->stroke = style_.textColor;
    box->strokeWidth = 5;
    notice->insert(box);

    const std::string text = "Achievement unlocked: \"" + achievement.name +
                             "\"!\nYou've been rewarded with " +
                             std::to_string(achievement.reward) + " coins.";
    auto words =
        makeTextBlock(services_.engine, text, style_.font,
                      v.fitText(text, style_.font, style_.textSize, 80, 110), style_.textColor);
    placeText(*words, 0, 0, 0.5f, 0.5f);
    notice->insert(words);
    services_.engine.stage().insert(notice);
    notices_.push_back(notice);

    auto& animator = services_.engine.animator();
    animator.to(notice, {.time = kSlideMs, .y = v.t + 80});
    // Both slides move y, so the delay must stay longer than the first slide: down from 0 to 400
    // ms, at rest until 3000, gone by 3400. The callback holds the notice weakly and does not
    // capture the module, so it neither keeps the notice alive nor needs this object to exist.
    std::weak_ptr<engine::Group> weak = notice;
    animator.to(notice,
                {.time = kSlideMs, .delay = kNoticeStaysMs, .y = v.t - 280, .onComplete = [weak] {
                     if (auto gone = weak.lock()) gone->removeSelf();
                 }});
}

std::vector<engine::GroupPtr> Achievements::notices() const {
    // Dead entries are dropped here, on demand, which is why notices_ is mutable. A notice taken
    // off the stage may still be held elsewhere for a while, so removed() is checked as well as
    // the pointer.
    std::erase_if(notices_, [](const auto& weak) {
        auto notice = weak.lock();
        return !notice || notice->removed();
    });
    std::vector<engine::GroupPtr> shown;
    for (const auto& weak : notices_) shown.push_back(weak.lock());
    return shown;
}

bool Achievements::onKeyEvent(const engine::KeyEvent& event) {
    // Only the release counts; the press of Back and other keys are passed on as not handled.
    if (event.name != "back" || event.phase != engine::KeyPhase::Up) return false;
    if (state_.state() == kActivated) {
        log_.say("back clicked");
        state_.returnToIdleSoon();
        closeList();
    }
    return true;
}

}  // namespace skidline::kit
