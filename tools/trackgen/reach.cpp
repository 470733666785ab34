/*
 * Lays a grid over the scene, marks the cells that the car's centre cannot enter or that lie near
 * the finish or the unlock bar, and then spreads from the start cell. The spread is Dijkstra's
 * shortest path search, so cells are settled in order of driven distance, and the first one found
 * near a target is also the nearest by driving. All marking must be done before the search, which
 * reads the bits and does not change them. The results, with the area and the distance to the bar,
 * go into one Region.
 */
#include "trackgen/reach.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace skidline::trackgen::reach {
namespace {

// The farthest a point of a cell can lie from the cell's centre, about 7.07 units.
constexpr double kHalfDiagonal = kCell * 0.70710678118654752;
// An 8-way grid step path is at most this much longer than the straight line it follows.
constexpr double kOctileStretch = 1.0824;

double distanceToSegment(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    // Where p falls along the segment, 0 at a and 1 at b; the clamp makes an end the nearest point
    // when p lies beyond it. A segment of no length counts as the point a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + dx * t - p.x, a.y + dy * t - p.y);
}

struct Bounds {
    double left, top, right, bottom;
};

Bounds boundsOf(const Shape& s) {
    if (s.radius > 0)
        return {s.centre.x - s.radius, s.centre.y - s.radius, s.centre.x + s.radius,
                s.centre.y + s.radius};
    double inf = std::numeric_limits<double>::max();
    Bounds b{inf, inf, -inf, -inf};
    for (auto& p : s.polygon) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

class Grid {
  public:
    Grid(double left, double top, int columns, int rows)
        : left_(left), top_(top), columns_(columns), rows_(rows), cells_(size_t(columns) * rows) {}

    // Sets `bit` on every cell whose centre lies within `reach` of the shape (strictly nearer
    // when `strict`).
    void mark(const Shape& s, double reach, bool strict, std::uint8_t bit) {
        Bounds b = boundsOf(s);
        // Only cells near the shape's bounds are measured. Rounding outwards keeps border cells
        // in, and the limits keep the indexes inside the grid.
        int c0 = std::max(0, int(std::floor((b.left - reach - left_) / kCell)));
        int c1 = std::min(columns_ - 1, int(std::ceil((b.right + reach - left_) / kCell)));
        int r0 = std::max(0, int(std::floor((b.top - reach - top_) / kCell)));
        int r1 = std::min(rows_ - 1, int(std::ceil((b.bottom + reach - top_) / kCell)));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                double d = distanceTo(s, centre(c, r));
                if (strict ? d < reach : d <= reach) cells_[index(c, r)] |= bit;
            }
    }

    Point centre(int c, int r) const {
        return {left_ + (c + 0.5) * kCell, top_ + (r + 0.5) * kCell};
    }
    size_t index(int c, int r) const { return size_t(r) * columns_ + c; }
    std::uint8_t operator[](size_t i) const { return cells_[i]; }
    bool inside(int c, int r) const { return c >= 0 && r >= 0 && c < columns_ && r < rows_; }

  private:
    double left_, top_;
    int columns_, rows_;
    std::vector<std::uint8_t> cells_;
};

constexpr std::uint8_t kBlocked = 1, kNearFinish = 2, kNearUnlock = 4;

}  // namespace

// For a polygon, p is inside when it lies on the same side of every edge, which the signs of the
// cross products tell. This holds for convex shapes only, but corners may run either way round.
double distanceTo(const Shape& s, Point p) {
    if (s.radius > 0)
        return std::max(0.0, std::hypot(p.x - s.centre.x, p.y - s.centre.y) - s.radius);
    const auto& v = s.polygon;
    bool inside = true;
    double sign = 0, best = std::numeric_limits<double>::max();
    for (size_t i = 0; i < v.size(); ++i) {
        Point a = v[i], b = v[(i + 1) % v.size()];
        double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A zero product means p is on the line of that edge and tells no side, so the next edge
        // sets the sign.
        if (sign == 0)
            sign = cross;
        else if (cross * sign < 0)
            inside = false;
        best = std::min(best, distanceToSegment(p, a, b));
    }
    return inside ? 0 : best;
}

Region reachRegion(const Scene& scene) {
    double inf = std::numeric_limits<double>::max();
    Bounds all{scene.start.x, scene.start.y, scene.start.x, scene.start.y};
    for (auto* list : {&scene.solids, &scene.unlock, &scene.finish, &scene.others})
        for (auto& s : *list) {
            Bounds b = boundsOf(s);
            all.left = std::min(all.left, b.left), all.right = std::max(all.right, b.right);
            all.top = std::min(all.top, b.top), all.bottom = std::max(all.bottom, b.bottom);
        }
    Region region;
    // Snapping to multiples of kCell puts cell borders at the same level positions whatever the
    // scene holds: a leftmost object at -123 gives -723, then -730.
    region.left = std::floor((all.left - kBorder) / kCell) * kCell;
    region.top = std::floor((all.top - kBorder) / kCell) * kCell;
    region.columns = int(std::ceil((all.right + kBorder - region.left) / kCell));
    region.rows = int(std::ceil((all.bottom + kBorder - region.top) / kCell));
    region.reached.assign(size_t(region.columns) * region.rows, 0);

    Grid grid(region.left, region.top, region.columns, region.rows);
    // About 16.93. A centre nearer to a solid than this has its whole cell within kCarInnerRadius
    // of it, so no point of the cell can hold the disc.
    double wall = kCarInnerRadius - kHalfDiagonal;
    for (auto& s : scene.solids) grid.mark(s, wall, true, kBlocked);
    for (auto& s : scene.unlock) {
        grid.mark(s, wall, true, kBlocked);
        // Cells nearer than wall are blocked and never reached, so the bar's nearness is marked on
        // a wider band, out to about 41 units.
        grid.mark(s, kCarInnerRadius + kHalfDiagonal + kCell, false, kNearUnlock);
    }
    for (auto& s : scene.finish) grid.mark(s, kCarOuterRadius + kHalfDiagonal, false, kNearFinish);

    auto cellOf = [&](Point p) {
        return std::pair<int, int>{int(std::floor((p.x - region.left) / kCell)),
                                   int(std::floor((p.y - region.top) / kCell))};
    };
    // Shortest grid drive from the start to every reached cell.
    std::vector<float> driven(region.reached.size(), std::numeric_limits<float>::max());
    using Item = std::pair<float, size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    auto [sc, sr] = cellOf(scene.start);
    // A start that is blocked or off the grid leaves the queue empty: nothing is reached, the area
    // is 0 and the flags stay false.
    if (grid.inside(sc, sr) && !(grid[grid.index(sc, sr)] & kBlocked)) {
        driven[grid.index(sc, sr)] = 0;
        queue.push({0.f, grid.index(sc, sr)});
    }
    double nearestUnlock = inf;
    while (!queue.empty()) {
        auto [d, i] = queue.top();
        queue.pop();
        // A cell is queued again whenever a shorter way to it is found; the older, longer entries
        // are dropped here.
        if (d > driven[i]) continue;
        if (region.reached[i]) continue;
        region.reached[i] = 1;
        int c = int(i % region.columns), r = int(i / region.columns);
        std::uint8_t cell = grid[i];
        if ((cell & kNearFinish) && !region.touchesFinish) {
            region.touchesFinish = true;
            region.finishTouchedAt = grid.centre(c, r);
        }
        if (cell & kNearUnlock) nearestUnlock = std::min(nearestUnlock, double(d));
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                if ((dr == 0 && dc == 0) || !grid.inside(c + dc, r + dr)) continue;
                size_t j = grid.index(c + dc, r + dr);
                // Only the target cell is tested, so a diagonal step passes between two blocked
                // cells. That errs towards a larger region.
                if (grid[j] & kBlocked) continue;
                float step = float(kCell * (dr != 0 && dc != 0 ? 1.41421356 : 1.0));
                if (d + step < driven[j]) {
                    driven[j] = d + step;
                    queue.push({driven[j], j});
                }
            }
    }
    size_t count = std::count(region.reached.begin(), region.reached.end(), 1);
    region.area = double(count) * kCell * kCell;
    auto [wc, wr] = cellOf(scene.firstWaypoint);
    region.holdsFirstWaypoint = grid.inside(wc, wr) && region.at(wc, wr);
    // Takes off three cells and the stretch of grid paths: 1000 driven gives 970 / 1.0824, about
    // 896. Anything under 30 gives 0.
    if (nearestUnlock < inf)
        region.drivingToUnlock = std::max(0.0, (nearestUnlock - 3 * kCell) / kOctileStretch);
    return region;
}

}  // namespace skidline::trackgen::reach
