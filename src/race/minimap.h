#pragma once
// The map in the top-left corner, below the speed text: the track's road as its pieces really
// lie, painted once into a small texture when the race is built, with the finish line across
// it, and a dot for each car in the car's own colour, moved every frame. It is translucent, so
// the road beneath it stays visible.

#include "app/game.h"
#include "race/player_car.h"
#include "tracks/level.h"

#include <memory>
#include <optional>

namespace skidline::race {

class Minimap {
  public:
    static constexpr float kMaxWidth = 240, kMaxHeight = 200;  // content units
    static constexpr float kAlpha = 0.7f;

    // Paints the level's road pieces and finish line as they lie now, and puts the map into
    // `view`. `playerCar` and `enemyCar` give the dots their colours.
    Minimap(app::Game& game, engine::Group& view, const tracks::Level& level,
            const engine::Image& playerCar, const engine::Image* enemyCar);
    ~Minimap();
    Minimap(const Minimap&) = delete;
    Minimap& operator=(const Minimap&) = delete;

    // The cars where they are now, in the same coordinates as the level's objects.
    void update(Point player, std::optional<Point> enemy);

    void setShown(bool shown);
    bool shown() const;
    // The map's box on screen.
    const engine::DisplayObject& picture() const { return *picture_; }

  private:
    Point onMap(Point world) const;

    engine::GroupPtr group_;
    std::shared_ptr<engine::Image> picture_;
    std::shared_ptr<engine::Rect> playerDot_, enemyDot_;
    // A road piece the map is measured by: it moves with the world (the camera), and where it
    // stood when the map was painted.
    std::weak_ptr<engine::DisplayObject> anchor_;
    Point anchorAtPaint_;
    double left_ = 0, top_ = 0, scale_ = 1;  // the world's box and its shrink onto the map
};

}  // namespace skidline::race
