#include "race/drive_route.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>

namespace skidline::race {

namespace {

// The window reaches this far beyond the car and the goals at first; when nothing is found
// there, the whole map is searched.
constexpr double kWindowMargin = 1200;
// How far from the car's centre a drivable cell is looked for when the car touches a wall.
constexpr int kStartSearch = 3;
// A step through a tight cell costs this many times its length.
constexpr float kTightCost = 3;

constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr std::uint8_t kNoStep = 0xFF;

// The part of the map the search may use.
class Window {
  public:
    Window(const DriveMap& map, DriveMap::Cell a, DriveMap::Cell b, int margin) {
        left_ = std::max(0, std::min(a.column, b.column) - margin);
        top_ = std::max(0, std::min(a.row, b.row) - margin);
        columns_ = std::min(map.columns(), std::max(a.column, b.column) + margin + 1) - left_;
        rows_ = std::min(map.rows(), std::max(a.row, b.row) + margin + 1) - top_;
    }
    int size() const { return std::max(0, columns_) * std::max(0, rows_); }
    bool contains(DriveMap::Cell c) const {
        return c.column >= left_ && c.row >= top_ && c.column < left_ + columns_ &&
               c.row < top_ + rows_;
    }
    int index(DriveMap::Cell c) const { return (c.row - top_) * columns_ + (c.column - left_); }
    DriveMap::Cell cell(int index) const {
        return {left_ + index % columns_, top_ + index / columns_};
    }

  private:
    int left_ = 0, top_ = 0, columns_ = 0, rows_ = 0;
};

// The drivable cell nearest the car's centre, which may touch a wall.
std::optional<DriveMap::Cell> startCell(const DriveMap& map, Point from, bool opened) {
    const DriveMap::Cell at = map.cellOf(from);
    std::optional<DriveMap::Cell> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int dr = -kStartSearch; dr <= kStartSearch; ++dr)
        for (int dc = -kStartSearch; dc <= kStartSearch; ++dc) {
            const DriveMap::Cell c{at.column + dc, at.row + dr};
            if (!map.drivable(c, opened)) continue;
            const Point centre = map.centreOf(c);
            const double d = std::hypot(centre.x - from.x, centre.y - from.y);
            if (d < bestDistance) bestDistance = d, best = c;
        }
    return best;
}

// Whether the car can drive straight from a to b clear of walls and tight cells.
bool clearLine(const DriveMap& map, Point a, Point b, bool opened) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const int samples = static_cast<int>(std::ceil(length / (DriveMap::kCell / 2)));
    for (int i = 1; i < samples; ++i) {
        const double t = double(i) / samples;
        const DriveMap::Cell c = map.cellOf({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        if (!map.drivable(c, opened) || map.tight(c)) return false;
    }
    return true;
}

// Drops the corners a straight drive can cut.
std::vector<Point> straightened(const DriveMap& map, const std::vector<Point>& cells, bool opened) {
    std::vector<Point> out;
    size_t i = 0;
    out.push_back(cells[0]);
    while (i + 1 < cells.size()) {
        size_t j = i + 1;
        while (j + 1 < cells.size() && clearLine(map, cells[i], cells[j + 1], opened)) ++j;
        out.push_back(cells[j]);
        i = j;
    }
    return out;
}

std::optional<Route> searchWindow(const DriveMap& map, Point from, DriveMap::Cell start,
                                  std::span<const RouteGoal> goals, bool opened,
                                  const Window& window) {
    // Searched from the goals towards the car, so that each cell's step leads on to a goal
    // and the car's cell ends the search; the straight-line distance to the car guides it.
    const int size = window.size();
    std::vector<float> cost(size_t(size), std::numeric_limits<float>::infinity());
    std::vector<std::uint8_t> step(size_t(size), kNoStep);
    std::vector<int> goalOf(size_t(size), -1);
    auto guess = [&](DriveMap::Cell c) {
        const int dx = std::abs(c.column - start.column), dy = std::abs(c.row - start.row);
        return float(std::max(dx, dy) + 0.41421356 * std::min(dx, dy));
    };
    using Item = std::pair<float, int>;  // estimated whole cost, cell
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (size_t g = 0; g < goals.size(); ++g) {
        const DriveMap::Cell c = map.cellOf(goals[g].at);
        if (!window.contains(c) || !map.drivable(c, opened)) continue;
        const int i = window.index(c);
        const float goalCost = float(goals[g].cost / DriveMap::kCell);
        if (goalCost < cost[size_t(i)]) {
            cost[size_t(i)] = goalCost;
            goalOf[size_t(i)] = static_cast<int>(g);
            open.push({goalCost + guess(c), i});
        }
    }
    const int target = window.index(start);
    while (!open.empty()) {
        const auto [estimate, i] = open.top();
        open.pop();
        const DriveMap::Cell c = window.cell(i);
        if (estimate > cost[size_t(i)] + guess(c) + 1e-3f) continue;  // already done cheaper
        if (i == target) break;
        for (std::uint8_t k = 0; k < 8; ++k) {
            const DriveMap::Cell n{c.column + kSteps[k][0], c.row + kSteps[k][1]};
            if (!window.contains(n) || !map.drivable(n, opened)) continue;
            const bool diagonal = kSteps[k][0] != 0 && kSteps[k][1] != 0;
            // Never across a wall's corner.
            if (diagonal &&
                (!map.drivable(DriveMap::Cell{c.column + kSteps[k][0], c.row}, opened) ||
                 !map.drivable(DriveMap::Cell{c.column, c.row + kSteps[k][1]}, opened)))
                continue;
            float length = diagonal ? 1.41421356f : 1.0f;
            if (map.tight(n)) length *= kTightCost;
            const int j = window.index(n);
            if (cost[size_t(i)] + length < cost[size_t(j)]) {
                cost[size_t(j)] = cost[size_t(i)] + length;
                step[size_t(j)] = k;  // the way from n back to c is the opposite step
                goalOf[size_t(j)] = goalOf[size_t(i)];
                open.push({cost[size_t(j)] + guess(n), j});
            }
        }
    }
    if (goalOf[size_t(target)] < 0) return std::nullopt;

    std::vector<Point> cells;
    cells.push_back(from);
    for (int i = target; step[size_t(i)] != kNoStep;) {
        const DriveMap::Cell c = window.cell(i);
        const auto& s = kSteps[step[size_t(i)]];
        const DriveMap::Cell back{c.column - s[0], c.row - s[1]};
        cells.push_back(map.centreOf(back));
        i = window.index(back);
    }
    Route route;
    route.goal = static_cast<size_t>(goalOf[size_t(target)]);
    cells.push_back(goals[route.goal].at);
    route.points = straightened(map, cells, opened);
    return route;
}

}  // namespace

std::optional<Route> findRoute(const DriveMap& map, Point from, std::span<const RouteGoal> goals,
                               bool opened) {
    const std::optional<DriveMap::Cell> start = startCell(map, from, opened);
    if (!start || goals.empty()) return std::nullopt;
    DriveMap::Cell lowest = *start, highest = *start;
    for (const RouteGoal& goal : goals) {
        const DriveMap::Cell c = map.cellOf(goal.at);
        lowest = {std::min(lowest.column, c.column), std::min(lowest.row, c.row)};
        highest = {std::max(highest.column, c.column), std::max(highest.row, c.row)};
    }
    const int near = static_cast<int>(kWindowMargin / DriveMap::kCell);
    const Window nearby(map, lowest, highest, near);
    if (auto route = searchWindow(map, from, *start, goals, opened, nearby)) return route;
    const Window whole(map, {0, 0}, {map.columns() - 1, map.rows() - 1}, 0);
    if (whole.size() == nearby.size()) return std::nullopt;
    return searchWindow(map, from, *start, goals, opened, whole);
}

}  // namespace skidline::race
