#pragma once
// Where the player's car can drive: a coarse grid over the level, made once from the outlines
// of everything solid that stops the car (barriers, hedges, rocks, trees), so the autopilot can
// find its way round them when it has left the road.
//
// A cell is judged by its centre, as the place of the car's centre: it is a wall when that
// centre would bring the car's side into a solid, and tight when the car's nose could touch
// one while it turns there. Solids that open during the race (the blockade) are walls of their
// own kind, passable once they are open.
//
// The map is kept relative to the first waypoint, like the autopilot's loop, so it stays valid
// while the camera moves the whole world. One byte a cell.

#include "race/player_car.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skidline::tracks {
class Level;
}
namespace skidline::engine::physics {
class World;
}

namespace skidline::race {

class DriveMap {
  public:
    static constexpr double kCell = 20;  // units a side
    // The car's centre may come this close to a solid (the car is 52 wide).
    static constexpr double kWallReach = 30;
    // Within this the nose may touch a solid while the car turns (the car is 128 long).
    static constexpr double kTightReach = 70;

    // A solid outline relative to the first waypoint: a simple polygon of any shape, or a
    // circle when `radius` > 0.
    struct Solid {
        std::vector<Point> outline;
        Point centre;
        double radius = 0;
        bool opens = false;  // taken away during the race (the blockade)
    };

    struct Cell {
        int column = 0, row = 0;
        bool operator==(const Cell&) const = default;
    };

    // At most this many cells (a megabyte): a level larger than that gets no map.
    static constexpr size_t kMostCells = size_t(1) << 20;

    DriveMap() = default;
    // Covers `solids` and every point of `extent` with room to drive round them; empty when
    // that would take more than kMostCells.
    DriveMap(const std::vector<Solid>& solids, const std::vector<Point>& extent);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool empty() const { return cells_.empty(); }
    size_t bytes() const { return cells_.size(); }

    bool contains(Cell c) const {
        return c.column >= 0 && c.row >= 0 && c.column < columns_ && c.row < rows_;
    }
    Cell cellOf(Point p) const;
    Point centreOf(Cell c) const;

    // Whether the car's centre can be in the cell; an opening solid counts while closed.
    bool drivable(Cell c, bool opened) const;
    bool drivable(Point p, bool opened) const { return drivable(cellOf(p), opened); }
    // Whether a solid lies within the car's turning reach of the cell.
    bool tight(Cell c) const;

  private:
    static constexpr std::uint8_t kWall = 1, kOpeningWall = 2, kTight = 4;
    std::uint8_t at(Cell c) const {
        return cells_[size_t(c.row) * size_t(columns_) + size_t(c.column)];
    }
    // Sets the wall and tight bits of the cells round the solid.
    void mark(const Solid& solid);

    Point corner_;  // of cell (0, 0)
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint8_t> cells_;  // row by row
};

// The map of a loaded level: every body standing in `world` that stops the player's car, made
// relative to `origin` (where the first waypoint is now). The opponent's car and other moving
// bodies are left out; so are sensors, which never stop anything.
DriveMap driveMapOf(const tracks::Level& level, const engine::physics::World& world, Point origin);

}  // namespace skidline::race
