#pragma once
// The garage `garage`, the car shop: the eleven cars one at a time with their three ratings
// as rows of ten bars, buying a car with coins and picking the owned car to drive. Its result
// for the race is the profile's `chosen`; buying also marks the car in `car` and lowers
// `coins`. The profile is saved when a car is bought or picked, and at no other time here.

#include "app/game.h"
#include "screens/key_focus.h"
#include "text/bitmap_text.h"

#include <array>
#include <memory>
#include <vector>

namespace skidline::screens {

inline constexpr int kCars = 11;
// What each car costs in coins, car 1 first. Fixed values of the shop, not of the profile.
inline constexpr std::array<long long, kCars> kCarCosts = {0,     5000,  8000,  13000, 20000, 23000,
                                                           26000, 30000, 35000, 50000, 250000};

class GarageScene : public engine::Scene {
  public:
    static constexpr const char* kName = "garage";

    explicit GarageScene(app::Game& game) : game_(game) {}

    void create() override;
    void show(engine::Phase phase) override;
    void hide(engine::Phase phase) override;
    void destroy() override;

  private:
    // One car of the shop: its picture, the ratings copied from the profile when the screen
    // was built, and its cost.
    struct Car {
        std::shared_ptr<engine::Image> picture;
        int acc = 1, spd = 1, brk = 1;
        long long cost = 0;
    };
    // A tap: the click and the press, then `atEnd` when the press is over.
    void onPress(const engine::ObjectPtr& button, std::function<void()> atEnd);
    void refresh();
    void refreshTexts();
    void buy();
    void drive();
    bool owned(int car) const;
    const Car& shown() const;

    app::Game& game_;
    std::vector<Car> cars_;                                               // car k at k - 1
    std::array<std::array<std::shared_ptr<engine::Image>, 10>, 3> bars_;  // row, then bar
    std::shared_ptr<engine::Image> back_, previous_, next_, buyButton_, driveButton_;
    std::vector<engine::ObjectPtr> parts_;  // everything built, to remove on destroy
    text::GlyphList labels_[3], cost_, coins_, driving_;
    int shownCar_ = 1;
    bool refreshNeeded_ = false;
    engine::Subscriptions whileShown_;
    std::unique_ptr<KeyFocus> keyFocus_;  // while shown
};

}  // namespace skidline::screens
