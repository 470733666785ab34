#pragma once
// The garage `garage`, the car shop: the cars of the car table one at a time with their three
// ratings as rows of ten bars, buying a car with coins and picking the owned car to drive. Its
// result for the race is the profile's `chosen`; buying also marks the car in `car` and lowers
// `coins`. The profile is saved when a car is bought or picked, and at no other time here.

#include "app/game.h"
#include "app/scene_names.h"
#include "content/cars.h"
#include "screens/key_focus.h"
#include "text/bitmap_text.h"

#include <array>
#include <memory>
#include <vector>

namespace skidline::screens {

class GarageScene : public engine::Scene {
  public:
    static constexpr const char* kName = app::scenes::kGarage;

    explicit GarageScene(app::Game& game) : game_(game) {}

    void create() override;
    void show(engine::Phase phase) override;
    void hide(engine::Phase phase) override;
    void destroy() override;
    void onBack() override;

  private:
    // One car of the shop: its picture, the ratings copied from the profile when the screen
    // was built, and its cost.
    struct Car {
        std::shared_ptr<engine::Image> picture;
        content::Ratings ratings;
        long long cost = 0;
    };
    // A tap: the click and the press, then `atEnd` when the press is over.
    void onPress(const engine::ObjectPtr& button, std::function<void()> atEnd);
    void refresh();
    void refreshTexts();
    void buy();
    void drive();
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
