#pragma once
// Pointers at the edge of the screen for a player who has lost sight of something: the way
// back (an arrow towards the nearest point of the loop, once the car has been off the road for
// more than 2 s and is more than 400 units from every road piece; it goes once the car is back
// on the road) and the opponent (a dot of its colour towards it while it is off screen).
//
// A pointer stands where the line from the car towards its target leaves the screen, a little
// inside the edge; where that would cover a control, a text or the map, it moves back along
// the line towards the car until it is clear of them.

#include "app/game.h"
#include "race/player_car.h"
#include "tracks/level.h"

#include <memory>
#include <optional>
#include <vector>

namespace skidline::race {

// The distance from a point to the nearest road piece (layer "road") of the level, in the
// same coordinates as its objects now; 0 on a piece.
double distanceToRoad(const tracks::Level& level, Point point);

// A box on screen that the pointers keep clear of, in content units.
struct ScreenBox {
    float left = 0, top = 0, right = 0, bottom = 0;
};

struct GuideInputs {
    double frameDelta = 0;
    bool playing = false;
    bool onRoad = true;
    Point car;                   // the player's car, on screen
    Point wayBack;               // the nearest point of the loop, on screen; off the road only
    std::optional<Point> enemy;  // the opponent's car, on screen
};

class GuideMarks {
  public:
    static constexpr double kOffRoadMs = 2000;
    static constexpr double kFarFromRoad = 400;

    // The pointers go into `view`, hidden; `level` is asked for the road pieces. They never
    // cover `keepClear`.
    GuideMarks(app::Game& game, engine::Group& view, const tracks::Level& level,
               engine::Color enemyColor, std::vector<ScreenBox> keepClear);
    ~GuideMarks();
    GuideMarks(const GuideMarks&) = delete;
    GuideMarks& operator=(const GuideMarks&) = delete;

    void reset();
    // Once a frame.
    void update(const GuideInputs& race);

    bool wayBackShown() const;
    // The direction the arrow points, in degrees, 0 to the right and clockwise (screen y down).
    float wayBackDirection() const;
    bool enemyMarkerShown() const;

  private:
    // Where a pointer towards `to` stands, seen from `from`.
    Point atEdge(Point from, Point to) const;
    bool clear(Point at) const;

    app::Game& game_;
    const tracks::Level& level_;
    std::shared_ptr<engine::Image> arrow_;
    std::shared_ptr<engine::Rect> enemyMarker_;
    std::vector<ScreenBox> keepClear_;
    double offRoadMs_ = 0;
};

}  // namespace skidline::race
