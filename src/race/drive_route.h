#pragma once
// The shortest drive over the drive map from the car to the nearest of several places, for
// a car that has to find its way back to the road round what stands in the way.
//
// Each place comes with a cost of its own, added to the drive there: the autopilot offers
// points of the road ahead, each costing the road still to drive from the first, so a way
// back that comes out farther on is taken only when it saves more than the road it skips.
// Cells where the nose could touch a solid cost more, so the way keeps clear of walls where
// there is room.
//
// The search looks first inside a window round the car and the places; only when nothing is
// found there does it search the whole map, for a long way round. It goes a given number of
// cells at a time, so a long search can be spread over several frames.

#include "race/drive_map.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <queue>
#include <span>
#include <vector>

namespace skidline::race {

struct RouteGoal {
    Point at;
    double cost = 0;  // added to the drive there
};

struct Route {
    // From the car's place to the goal: the car drives in straight lines between them.
    std::vector<Point> points;
    size_t goal = 0;  // the index of the goal reached
};

class RouteSearch {
  public:
    enum class State { Searching, Found, Failed };

    // `opened`: whether the solids that open during the race are open. The map must outlive
    // the search.
    RouteSearch(const DriveMap& map, Point from, std::vector<RouteGoal> goals, bool opened);

    // Goes on for at most `cells` more cells of the search.
    State advance(int cells);
    State state() const { return state_; }
    // Once found.
    const Route& route() const { return route_; }

  private:
    struct Window {
        int left = 0, top = 0, columns = 0, rows = 0;
        int size() const { return columns * rows; }
        bool contains(DriveMap::Cell c) const {
            return c.column >= left && c.row >= top && c.column < left + columns &&
                   c.row < top + rows;
        }
        int index(DriveMap::Cell c) const { return (c.row - top) * columns + (c.column - left); }
        DriveMap::Cell cell(int index) const {
            return {left + index % columns, top + index / columns};
        }
    };
    void begin(Window window, float greed);
    float guess(DriveMap::Cell c) const;
    void finish();

    const DriveMap& map_;
    Point from_;
    std::vector<RouteGoal> goals_;
    bool opened_;
    State state_ = State::Failed;
    DriveMap::Cell start_;
    bool wholeMap_ = false;  // searching it, or about to
    bool widen_ = false;     // the window found nothing: the whole map next

    // The search under way, from the goals towards the car: each cell's step leads on to a
    // goal, and the car's cell ends it.
    Window window_;
    float greed_ = 1;
    std::vector<float> cost_;
    std::vector<std::uint8_t> step_;
    using Item = std::pair<float, int>;  // estimated whole cost, cell
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open_;
    Route route_;
};

// The whole search at once; nothing when no goal can be reached.
std::optional<Route> findRoute(const DriveMap& map, Point from, std::span<const RouteGoal> goals,
                               bool opened);

}  // namespace skidline::race
