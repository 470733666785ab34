/*
 * Fills a track plan with the obstacles its catalogue entry asks for and the layout has not placed
 * yet. The span box is fixed first, from the objects already there, and then one test of position,
 * fits, judges each candidate. If the layout asks for it, objects go against the box's edges
 * first; the rest are drawn at random beside the road and later anywhere in the box. Each accepted
 * object joins plan.obstacles at once, so the next test sees it. The result depends on the seed
 * and on the order of the draws.
 */
#include "trackgen/scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "trackgen/asset_table.h"
#include "trackgen/outline.h"
#include "trackgen/road_map.h"

namespace skidline::trackgen {
namespace {

// splitmix64: small, fast and the same on every platform, unlike the standard distributions.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // The top 53 bits of the mixed state, as many as a double holds exactly, give a fraction from
    // 0 up to but not including 1. Each call moves the state on, so adding or leaving out one draw
    // changes every later one.
    double uniform(double lo, double hi) {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return lo + (hi - lo) * double(z >> 11) / double(1ull << 53);
    }

  private:
    std::uint64_t state_;
};

// A point of the centre line by distance along it, with the road's heading there.
struct CentreLine {
    std::vector<Vec2> points;
    std::vector<double> at;  // distance of each point from the first
    double total = 0;

    // Repeats the first point at the end, so that the stretch closing the loop can be sampled and
    // counts in total.
    explicit CentreLine(const std::vector<Vec2>& line) : points(line) {
        points.push_back(line.front());
        at.push_back(0);
        for (size_t i = 1; i < points.size(); ++i)
            at.push_back(total += length(points[i] - points[i - 1]));
    }

    std::pair<Vec2, double> sample(double s) const {
        // The first point beyond s ends the segment that holds it. With points at 0, 100 and 250,
        // s = 130 gives i = 2 and t = 30 / 150 = 0.2. The clamp keeps s = total on the last
        // segment.
        size_t i = std::upper_bound(at.begin(), at.end(), s) - at.begin();
        i = std::clamp<size_t>(i, 1, points.size() - 1);
        Vec2 a = points[i - 1], b = points[i];
        double t = (s - at[i - 1]) / std::max(1e-9, at[i] - at[i - 1]);
        return {a + (b - a) * t, headingOf(b - a)};
    }
};

// A point on the border counts as inside, which objects set flush against an edge need.
bool insideBox(const Outline& o, const Box& box) {
    for (auto& p : o)
        if (p.x < box.left || p.x > box.right || p.y < box.top || p.y > box.bottom) return false;
    return true;
}

struct Wanted {
    const AssetEntry* asset;
    int count;
};

// Puts one of the biggest obstacles still wanted flush against each edge of the box the track's
// objects fall short of, level with the road nearest that edge, so the track spans its box.
template <typename Fits>
void placeAgainstEdges(TrackPlan& plan, const Box& box, std::vector<Wanted>& wanted, Fits fits) {
    double inf = std::numeric_limits<double>::max();
    Box reached{inf, inf, -inf, -inf};
    auto grow = [&](const Outline& o) {
        for (auto& p : o) {
            reached.left = std::min(reached.left, p.x),
            reached.right = std::max(reached.right, p.x);
            reached.top = std::min(reached.top, p.y),
            reached.bottom = std::max(reached.bottom, p.y);
        }
    };
    for (auto& item : plan.road) grow(outlineOf(item));
    for (auto& item : plan.obstacles) grow(outlineOf(item));
    // Nearest centre-line point to each edge: the road's extreme points.
    Vec2 most[4] = {plan.centreLine[0], plan.centreLine[0], plan.centreLine[0], plan.centreLine[0]};
    for (auto& p : plan.centreLine) {
        if (p.x < most[0].x) most[0] = p;
        if (p.x > most[1].x) most[1] = p;
        if (p.y < most[2].y) most[2] = p;
        if (p.y > most[3].y) most[3] = p;
    }
    double gaps[4] = {reached.left - box.left, box.right - reached.right, reached.top - box.top,
                      box.bottom - reached.bottom};
    for (int edge = 0; edge < 4; ++edge) {
        // A gap under 50 units is left as it is.
        if (gaps[edge] < 50) continue;
        // Takes the first kind that fits, so wanted must come sorted with the biggest first. If
        // none fits, the edge stays as it is.
        for (auto& w : wanted) {
            if (w.count == 0) continue;
            const AssetEntry& a = *w.asset;
            bool placed = false;
            for (int rotation : {0, 90}) {
                // Half the extent across and down; a quarter turn swaps the two.
                double hw = (rotation == 0 ? a.width : a.height) / 2.0;
                double hh = (rotation == 0 ? a.height : a.width) / 2.0;
                for (int k = 0; k < 40 && !placed; ++k) {
                    // Tries the spot level with the road first, then ever farther to either side:
                    // 0, -150, 150, -300, 300 and so on to -3000.
                    double slide = (k % 2 ? -1 : 1) * 150.0 * ((k + 1) / 2);
                    Vec2 at = edge == 0   ? Vec2{box.left + hw, most[0].y + slide}
                              : edge == 1 ? Vec2{box.right - hw, most[1].y + slide}
                              : edge == 2 ? Vec2{most[2].x + slide, box.top + hh}
                                          : Vec2{most[3].x + slide, box.bottom - hh};
                    PlacedItem item{a.key, {at, double(rotation)}, a.width, a.height};
                    if (!fits(item)) continue;
                    plan.obstacles.push_back(item);
                    // Lowers the count that scatterObstacles later fills up, so the total stays as
                    // the catalogue gives it.
                    --w.count;
                    placed = true;
                }
                if (placed) break;
            }
            if (placed) break;
        }
    }
}

}  // namespace

Box spanBox(const TrackPlan& plan, const Layout& layout, const TrackEntry& track) {
    // A corner of (0, 0) means that the layout gives no box. The box is then centred on the road
    // and obstacles laid so far: objects from 100 to 900 and a span of 1000 give 0 to 1000.
    // Scattering more objects can move that centre, so the box is taken before.
    if (layout.scenery.boxLeft != 0 || layout.scenery.boxTop != 0) {
        double l = layout.scenery.boxLeft, t = layout.scenery.boxTop;
        return {l, t, l + track.spanWidth, t + track.spanHeight};
    }
    double inf = std::numeric_limits<double>::max();
    Box b{inf, inf, -inf, -inf};
    auto grow = [&](const Outline& o) {
        for (auto& p : o) {
            b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
            b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
        }
    };
    for (auto& item : plan.road) grow(outlineOf(item));
    for (auto& item : plan.obstacles) grow(outlineOf(item));
    double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    return {cx - track.spanWidth / 2.0, cy - track.spanHeight / 2.0, cx + track.spanWidth / 2.0,
            cy + track.spanHeight / 2.0};
}

void scatterObstacles(TrackPlan& plan, const Layout& layout, const TrackEntry& track) {
    const Scenery& s = layout.scenery;
    Box box = spanBox(plan, layout, track);
    RoadMap road(plan.road);
    CentreLine centre(plan.centreLine);
    Random random(s.seed);

    std::vector<Wanted> wanted;
    for (size_t i = 2; i < kObstacleAssets.size(); ++i) {  // barriers come from the layout
        std::string key(kObstacleAssets[i]);
        // What the layout has already placed counts towards the catalogue's number, and only the
        // rest is wanted.
        int have = int(std::count_if(plan.obstacles.begin(), plan.obstacles.end(),
                                     [&](const PlacedItem& o) { return o.asset == key; }));
        if (have > track.obstacles[i])
            throw std::runtime_error("the layout places too many " + key);
        wanted.push_back({&findAsset(key), track.obstacles[i] - have});
    }
    // The big ones first, while there is room.
    std::stable_sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) {
        return a.asset->width * a.asset->height > b.asset->width * b.asset->height;
    });

    constexpr double kApart = 50;  // between neighbouring obstacles
    constexpr int kNearTries = 20000;
    constexpr double kOffRoad = 25;
    auto fits = [&](const PlacedItem& item) {
        Outline outline = outlineOf(item);
        if (!insideBox(outline, box)) return false;
        // Only the new item's outline takes the spacing; giving it to both would count it twice.
        Outline spaced = outlineOf(item, kApart);
        for (auto& o : plan.obstacles)
            if (overlap(spaced, outlineOf(o))) return false;
        if (distanceToLoop(outline, plan.waypoints) < s.nearest) return false;
        return !road.touches(outlineOf(item, kOffRoad));
    };
    if (s.edges) placeAgainstEdges(plan, box, wanted, fits);

    for (auto& w : wanted) {
        const AssetEntry& asset = *w.asset;
        bool longOne =
            std::max(asset.width, asset.height) >= 2 * std::min(asset.width, asset.height);
        // Whatever its rotation, the body reaches at least this far from its centre, so a centre
        // nearer to the road's line than s.nearest + half would bring the body within s.nearest of
        // it.
        double half = std::min(asset.width, asset.height) / 2.0;
        for (int placed = 0, tries = 0; placed < w.count; ++tries) {
            // Tries are counted for all objects of one kind together: 0 to 19999 beside the road,
            // 20000 to 40000 anywhere, then it gives up.
            if (tries > 2 * kNearTries)
                throw std::runtime_error("no room left for " + asset.key + " (placed " +
                                         std::to_string(placed) + " of " + std::to_string(w.count) +
                                         ")");
            // Beside the road first; when that is full, anywhere in the box.
            auto [onLine, heading] = centre.sample(random.uniform(0, centre.total));
            Vec2 at;
            if (tries < kNearTries) {
                double side = random.uniform(0, 1) < 0.5 ? -1 : 1;
                double distance = random.uniform(s.nearest + half, s.farthest);
                at = onLine + headingVector(heading + 90) * (side * distance);
            } else {
                // Braces evaluate from left to right, so x is drawn before y with every compiler.
                at = {random.uniform(box.left, box.right), random.uniform(box.top, box.bottom)};
            }
            // Long objects follow the road's heading to within 8 degrees; the others turn freely.
            double rotation =
                longOne ? heading - 90 + random.uniform(-8, 8) : random.uniform(0, 360);
            PlacedItem item{
                asset.key, {at, wrapDegrees(std::round(rotation))}, asset.width, asset.height};
            // Half a turn leaves a rectangle's outline the same, so 275 becomes 95.
            if (item.pose.rotation >= 180 && longOne) item.pose.rotation -= 180;
            if (!fits(item)) continue;
            plan.obstacles.push_back(item);
            ++placed;
        }
    }
}

}  // namespace skidline::trackgen
