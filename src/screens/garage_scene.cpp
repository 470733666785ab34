/*
 * Builds the pictures once in create, then runs the screen from two sources: taps that change the
 * shown car or the profile, and a per-frame refresh that draws the result. Tap actions do not
 * touch the buttons or texts themselves; they set `refreshNeeded_`, and the next frame rebuilds
 * the texts and chooses between buy and drive. Car numbers run from 1 to `kCars` throughout, and
 * `cars_` is the vector that needs one subtracted. Listeners and key focus live from the second
 * show phase until the first hide phase, while the pictures stay until destroy.
 */
#include "screens/garage_scene.h"

#include "app/fader.h"
#include "app/startup.h"
#include "engine/ui/dialogs.h"
#include "screens/press_animation.h"
#include "screens/screen_parts.h"
#include "text/number_text.h"

#include <algorithm>
#include <string>

namespace skidline::screens {

namespace {

constexpr double kFadeInMs = 1000;  // the garage fades in slower than the other screens
constexpr int kBarsPerRow = 10;
constexpr float kRowY[3] = {-200, -80, 40};  // acceleration, top speed, steering; from centreY
constexpr float kFirstBarX = -130;           // from centreX
constexpr float kLabelX = -150;
// Each label sits 60 above its row of bars, for example -260 over -200, so the two tables have to
// move together.
constexpr float kLabelY[3] = {-260, -140, -20};
constexpr const char* kLabels[3] = {"acceleration", "top speed", "steering"};
constexpr float kLabelScale = 0.7f;
constexpr float kDrivingScale = 0.5f;
constexpr engine::Color kUnlit{0.4f, 0.4f, 0.4f, 1};
constexpr engine::Color kLit{1, 1, 1, 1};

}  // namespace

// Everything goes into `parts_` as well as its own member, because destroy removes only what that
// list holds.
void GarageScene::create() {
    const app::ScreenMetrics& m = game_.particles;
    const float cx = m.centerX, cy = m.centerY;
    engine::Group& view = *this->view();
    const app::PlayerData& profile = game_.playerData;

    parts_.push_back(addBackdrop(game_, view));
    parts_.push_back(addPicture(game_, view, "bg", cx, cy));
    back_ = addPicture(game_, view, "back", cx - 350, cy + 220);
    previous_ = addPicture(game_, view, "left", cx - 400, cy - 60);
    next_ = addPicture(game_, view, "right", cx + 400, cy - 60);
    buyButton_ = addPicture(game_, view, "buy", cx + 380, cy + 220);
    // Shares its place with the buy button; refreshTexts shows at most one of the two, and both
    // start hidden until it has run.
    driveButton_ = addPicture(game_, view, "drive", cx + 380, cy + 220);
    setShown(*buyButton_, false);
    setShown(*driveButton_, false);
    for (const auto& part : {back_, previous_, next_, buyButton_, driveButton_})
        parts_.push_back(part);

    cars_.clear();
    for (int k = 1; k <= kCars; ++k) {
        // Pictures are numbered nine above the cars, so car 1 uses "car10" and car 11 uses
        // "car20". The profile's ratings are indexed by car number, the cost table from 0.
        Car car{addPicture(game_, view, "car" + std::to_string(k + 9), cx - 250, cy - 60),
                profile.acc[k], profile.spd[k], profile.brk[k], kCarCosts[k - 1]};
        setShown(*car.picture, false);
        parts_.push_back(car.picture);
        cars_.push_back(std::move(car));
    }

    for (int row = 0; row < 3; ++row) {
        for (int j = 0; j < kBarsPerRow; ++j) {
            auto bar = addPicture(game_, view, "upgr", 0, cy + kRowY[row]);
            // The position is set after the picture is made because it depends on the bar's own
            // width: bar 0 stands at `kFirstBarX` and each later one a full width further right,
            // leaving no gap.
            bar->x = cx + kFirstBarX + static_cast<float>(j) * bar->width();
            bar->tint = kUnlit;
            bars_[row][j] = bar;
            parts_.push_back(bar);
        }
    }
}

void GarageScene::show(engine::Phase phase) {
    if (phase == engine::Phase::Will) {
        // Makes the first frame's refresh rebuild the texts, whatever state the last visit left
        // them in.
        refreshNeeded_ = true;
        app::fadeIn(game_, kFadeInMs);
        return;
    }
    // The index changes only when the press ends, and is clamped there, so extra taps made during
    // a press cannot run past the last car.
    whileShown_ += onButtonTap(next_, [this] {
        onPress(next_, [this] {
            refreshNeeded_ = true;
            shownCar_ = std::min(shownCar_ + 1, kCars);
        });
    });
    whileShown_ += onButtonTap(previous_, [this] {
        onPress(previous_, [this] {
            refreshNeeded_ = true;
            shownCar_ = std::max(shownCar_ - 1, 1);
        });
    });
    whileShown_ +=
        onButtonTap(driveButton_, [this] { onPress(driveButton_, [this] { drive(); }); });
    whileShown_ += onButtonTap(buyButton_, [this] { onPress(buyButton_, [this] { buy(); }); });
    // Back leaves at the tap; its press only shows.
    whileShown_ += onButtonTap(back_, [this] {
        onPress(back_, {});
        fadeToScene(game_, "menu2");
    });
    // Subscribed together with the taps, so refresh runs only between the later show phase and the
    // start of hiding.
    whileShown_ += game_.engine.onFrame([this](const engine::FrameEvent&) { refresh(); });
    // Keys start on the buy or drive button, whichever the car shown has.
    keyFocus_ = std::make_unique<KeyFocus>(
        game_, *view(),
        std::vector<engine::ObjectPtr>{back_, previous_, next_, buyButton_, driveButton_},
        driveButton_);

    // A damaged profile may name a car the shop does not have; show the nearest one.
    shownCar_ = std::clamp(game_.playerData.chosen, 1, kCars);
    const app::ScreenMetrics& m = game_.particles;
    for (int row = 0; row < 3; ++row)
        game_.text->displayText(kLabels[row], labels_[row], m.centerX + kLabelX,
                                m.centerY + kLabelY[row], kLabelScale, view());
    // Placed without checking the chosen car; the first refresh removes it again if the car shown
    // is not the chosen one.
    game_.text->displayText("you will drive this car", driving_, m.centerX - 220, m.centerY + 220,
                            kDrivingScale, view());
}

void GarageScene::onPress(const engine::ObjectPtr& button, std::function<void()> atEnd) {
    game_.playSound(game_.sndClick, app::kClickChannel, 0);
    pressAnimation(game_.engine.animator(), button, std::move(atEnd));
}

// `car` must be a number from 1 to `kCars`, used directly as the index into the profile.
bool GarageScene::owned(int car) const {
    return game_.playerData.car[static_cast<size_t>(car)] != 0;
}

// Needs `shownCar_` within 1 to `kCars` and the cars built; show clamps it and the arrow actions
// keep it in range.
const GarageScene::Car& GarageScene::shown() const {
    return cars_[static_cast<size_t>(shownCar_ - 1)];
}

// Runs every frame. Pictures, bars and arrows are cheap to set and follow `shownCar_` at once,
// while the texts wait for `refreshNeeded_`.
void GarageScene::refresh() {
    for (int k = 1; k <= kCars; ++k) setShown(*cars_[k - 1].picture, k == shownCar_);

    const Car& car = shown();
    const int ratings[3] = {car.acc, car.spd, car.brk};
    // A rating of 3 lights bars 0, 1 and 2; a rating of 10 or more lights the whole row, and 0 or
    // less none.
    for (int row = 0; row < 3; ++row)
        for (int j = 0; j < kBarsPerRow; ++j)
            bars_[row][j]->tint = j < ratings[row] ? kLit : kUnlit;

    setShown(*previous_, shownCar_ != 1);
    setShown(*next_, shownCar_ != kCars);

    if (!refreshNeeded_) return;
    refreshNeeded_ = false;
    refreshTexts();
}

void GarageScene::refreshTexts() {
    const app::ScreenMetrics& m = game_.particles;
    const bool forSale = !owned(shownCar_);
    if (forSale) {
        game_.text->displayText("cost: " + text::numberText(static_cast<double>(shown().cost)),
                                cost_, m.centerX - 200, m.centerY + 200, kLabelScale, view());
        game_.text->displayText(
            "coins: " + text::numberText(static_cast<double>(game_.playerData.coins)), coins_,
            m.centerX - 200, m.centerY + 260, kLabelScale, view());
    } else {
        game_.text->removeText(cost_);
        game_.text->removeText(coins_);
    }
    setShown(*buyButton_, forSale);
    setShown(*driveButton_, !forSale);
    // Comes after the buy and drive choice because it overrides it: the chosen car has nothing
    // left to pick, so the text takes the drive button's place.
    if (shownCar_ == game_.playerData.chosen) {
        game_.text->displayText("you will drive this car", driving_, m.centerX - 220,
                                m.centerY + 220, kDrivingScale, view());
        setShown(*driveButton_, false);
    } else {
        game_.text->removeText(driving_);
    }
}

void GarageScene::drive() {
    refreshNeeded_ = true;
    game_.playerData.chosen = shownCar_;
    game_.saveProfile();
}

void GarageScene::buy() {
    refreshNeeded_ = true;
    // A second tap during the first one's press finds the car already bought.
    if (owned(shownCar_)) return;
    app::PlayerData& profile = game_.playerData;
    const long long cost = shown().cost;
    // Having exactly the price is enough: 5000 coins buy car 2 and leave 0. With fewer, the
    // profile stays unchanged and is not saved.
    if (cost > profile.coins) {
        game_.dialogs.showAlert("Not enough coins", "You don't have enough coins.", {"OK"},
                                [](engine::ui::AlertAnswer) {});
        return;
    }
    // Coins, ownership and choice all change before the single save, so the stored profile has the
    // payment and the car together. The new car becomes the one to drive without a separate tap.
    profile.coins -= cost;
    profile.car.set(static_cast<size_t>(shownCar_), 1);
    profile.chosen = shownCar_;
    game_.saveProfile();
}

// Acts on the first phase only, dropping taps, frames and keys before the presses and texts they
// could start again.
void GarageScene::hide(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    whileShown_.clear();
    keyFocus_.reset();
    for (const auto& button : {back_, previous_, next_, buyButton_, driveButton_})
        cancelPress(game_.engine.animator(), *button);
    for (auto& label : labels_) game_.text->removeText(label);
    for (auto* text : {&cost_, &coins_, &driving_}) game_.text->removeText(*text);
}

void GarageScene::destroy() {
    // `cars_` holds the same pictures as `parts_`, so they are removed from the view once here and
    // its own references are then just dropped.
    for (const auto& part : parts_) part->removeSelf();
    parts_.clear();
    cars_.clear();
}

}  // namespace skidline::screens
