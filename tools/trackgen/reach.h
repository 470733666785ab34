#pragma once
// Where the player's car can get to from the start while the blockade still stands: a flood
// fill over a grid of the level, used to prove that a track is sealed, that is, that no path a
// car can drive, on the road or off it, leads from the start grid to the finish line without
// first passing the unlock bar (which opens the blockade).
//
// The car is judged by two discs about its centre (the body's origin):
//   - kCarInnerRadius: the player's outline holds the disc of radius 25 about its centre
//     (the sides of the car lie 25 and 26.5 units from it), whatever its heading. Wherever the
//     car stands that disc is clear of every solid, so the centre can only be where the disc
//     fits, and a car that never touches the unlock bar keeps the disc clear of it too. One
//     unit less than 25 allows for the physics engine's overlap of touching bodies.
//   - kCarOuterRadius: no point of the outline lies farther than 63 units from its centre, so a
//     car touches the finish line only where that disc does (one unit more for the same reason).
// Both choices make the region at least as large as what a car can reach: a gap the check calls
// closed is closed for a car at any heading, while a real car (52 wide) may be stopped by gaps
// the check still calls open.
//
// The grid is sound the same way: a cell counts as free when any point of it may hold the
// inner disc (its centre is within half a diagonal of such a point), neighbouring free cells,
// across corners too, are joined, and a reached cell counts as touching the finish when any of
// its points may.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skidline::trackgen::reach {

inline constexpr double kCarInnerRadius = 24;
inline constexpr double kCarOuterRadius = 64;
inline constexpr double kCell = 10;     // grid step, level units
inline constexpr double kBorder = 600;  // grid margin round every object: room to drive round

struct Point {
    double x = 0, y = 0;
};

// A convex polygon, or a circle when radius > 0.
struct Shape {
    std::vector<Point> polygon;
    Point centre;
    double radius = 0;
};

struct Scene {
    std::vector<Shape> solids;  // everything that stops the player's car, the blockade included
    std::vector<Shape> unlock;  // touching it opens the blockade: the region stops short of it
    std::vector<Shape> finish;
    std::vector<Shape> others;  // the rest of the level, so the grid spans every object
    Point start, firstWaypoint;
};

struct Region {
    double left = 0, top = 0;  // level position of cell (0, 0)'s corner
    int columns = 0, rows = 0;
    std::vector<std::uint8_t> reached;  // per cell, row by row
    double area = 0;                    // of the reached cells, square units
    bool touchesFinish = false;
    Point finishTouchedAt;  // the first reached cell that may touch the finish line
    bool holdsFirstWaypoint = false;
    // The shortest drive from the start to the unlock bar inside the region, at least: grid
    // steps between cell centres (8 ways) overstate a straight drive by at most 8.3 % and three
    // cells, which this takes off. 0 when the region never comes near the bar.
    double drivingToUnlock = 0;

    bool at(int column, int row) const { return reached[std::size_t(row) * columns + column] != 0; }
    Point cellCentre(int column, int row) const {
        return {left + (column + 0.5) * kCell, top + (row + 0.5) * kCell};
    }
};

Region reachRegion(const Scene& scene);

// Distance from p to a shape; 0 inside it.
double distanceTo(const Shape& shape, Point p);

}  // namespace skidline::trackgen::reach
