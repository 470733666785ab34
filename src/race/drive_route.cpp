#include "race/drive_route.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace skidline::race {

namespace {

// The window reaches this far beyond the car and the goals at first; when nothing is found
// there, the whole map is searched, for a long way round, leaning harder on the straight-line
// guess (the drive found may then be a little longer than the shortest, found much sooner).
constexpr double kWindowMargin = 1200;
constexpr float kWholeMapGreed = 2;
// How far from the car's centre a drivable cell is looked for when the car touches a wall.
constexpr int kStartSearch = 3;
// A step through a tight cell costs this many times its length.
constexpr float kTightCost = 3;

constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr std::uint8_t kNoStep = 0xFF;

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

}  // namespace

RouteSearch::RouteSearch(const DriveMap& map, Point from, std::vector<RouteGoal> goals, bool opened)
    : map_(map), from_(from), goals_(std::move(goals)), opened_(opened) {
    const std::optional<DriveMap::Cell> start = startCell(map, from, opened);
    if (!start || goals_.empty()) return;
    start_ = *start;
    DriveMap::Cell lowest = start_, highest = start_;
    for (const RouteGoal& goal : goals_) {
        const DriveMap::Cell c = map.cellOf(goal.at);
        lowest = {std::min(lowest.column, c.column), std::min(lowest.row, c.row)};
        highest = {std::max(highest.column, c.column), std::max(highest.row, c.row)};
    }
    const int margin = static_cast<int>(kWindowMargin / DriveMap::kCell);
    Window window;
    window.left = std::max(0, lowest.column - margin);
    window.top = std::max(0, lowest.row - margin);
    window.columns = std::min(map.columns(), highest.column + margin + 1) - window.left;
    window.rows = std::min(map.rows(), highest.row + margin + 1) - window.top;
    wholeMap_ = window.size() == map.columns() * map.rows();
    begin(window, 1);
}

void RouteSearch::begin(Window window, float greed) {
    state_ = State::Searching;
    window_ = window;
    greed_ = greed;
    const size_t size = size_t(window.size());
    cost_.assign(size, std::numeric_limits<float>::infinity());
    step_.assign(size, kNoStep);
    open_ = {};
    for (size_t g = 0; g < goals_.size(); ++g) {
        const DriveMap::Cell c = map_.cellOf(goals_[g].at);
        if (!window_.contains(c) || !map_.drivable(c, opened_)) continue;
        const size_t i = size_t(window_.index(c));
        const float goalCost = float(goals_[g].cost / DriveMap::kCell);
        if (goalCost < cost_[i]) {
            cost_[i] = goalCost;
            open_.push({goalCost + guess(c), int(i)});
        }
    }
}

float RouteSearch::guess(DriveMap::Cell c) const {
    const int dx = std::abs(c.column - start_.column), dy = std::abs(c.row - start_.row);
    return greed_ * float(std::max(dx, dy) + 0.41421356 * std::min(dx, dy));
}

RouteSearch::State RouteSearch::advance(int cells) {
    if (state_ != State::Searching) return state_;
    if (widen_) {
        // Setting out over the whole map is a frame's work of its own.
        widen_ = false;
        begin({0, 0, map_.columns(), map_.rows()}, kWholeMapGreed);
        return state_;
    }
    const int target = window_.index(start_);
    for (int done = 0; done < cells; ++done) {
        if (open_.empty()) {
            if (wholeMap_)
                state_ = State::Failed;
            else
                wholeMap_ = widen_ = true;
            return state_;
        }
        const auto [estimate, i] = open_.top();
        open_.pop();
        const DriveMap::Cell c = window_.cell(i);
        if (estimate > cost_[size_t(i)] + guess(c) + 1e-3f) continue;  // already done cheaper
        if (i == target) {
            finish();
            return state_;
        }
        for (std::uint8_t k = 0; k < 8; ++k) {
            const DriveMap::Cell n{c.column + kSteps[k][0], c.row + kSteps[k][1]};
            if (!window_.contains(n) || !map_.drivable(n, opened_)) continue;
            const bool diagonal = kSteps[k][0] != 0 && kSteps[k][1] != 0;
            // Never across a wall's corner.
            if (diagonal &&
                (!map_.drivable(DriveMap::Cell{c.column + kSteps[k][0], c.row}, opened_) ||
                 !map_.drivable(DriveMap::Cell{c.column, c.row + kSteps[k][1]}, opened_)))
                continue;
            float length = diagonal ? 1.41421356f : 1.0f;
            if (map_.tight(n)) length *= kTightCost;
            const size_t j = size_t(window_.index(n));
            if (cost_[size_t(i)] + length < cost_[j]) {
                cost_[j] = cost_[size_t(i)] + length;
                step_[j] = k;  // the way from n back to c is the opposite step
                open_.push({cost_[j] + guess(n), int(j)});
            }
        }
    }
    return state_;
}

void RouteSearch::finish() {
    const int target = window_.index(start_);
    std::vector<Point> cells;
    cells.push_back(from_);
    DriveMap::Cell end = start_;
    for (int i = target; step_[size_t(i)] != kNoStep;) {
        const auto& s = kSteps[step_[size_t(i)]];
        end = {end.column - s[0], end.row - s[1]};
        cells.push_back(map_.centreOf(end));
        i = window_.index(end);
    }
    // The goal the search set out from at the end cell: the cheapest there, the first of equals.
    route_.goal = goals_.size();
    for (size_t g = 0; g < goals_.size(); ++g)
        if (map_.cellOf(goals_[g].at) == end &&
            (route_.goal == goals_.size() || goals_[g].cost < goals_[route_.goal].cost))
            route_.goal = g;
    cells.push_back(goals_[route_.goal].at);
    route_.points = straightened(map_, cells, opened_);
    state_ = State::Found;
    // The search's cells are done with.
    cost_ = {};
    step_ = {};
    open_ = {};
}

std::optional<Route> findRoute(const DriveMap& map, Point from, std::span<const RouteGoal> goals,
                               bool opened) {
    RouteSearch search(map, from, std::vector<RouteGoal>(goals.begin(), goals.end()), opened);
    while (search.advance(1 << 20) == RouteSearch::State::Searching) {
    }
    if (search.state() != RouteSearch::State::Found) return std::nullopt;
    return search.route();
}

}  // namespace skidline::race
