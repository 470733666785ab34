/*
 * Turns a layout into road pieces, waypoints, bars and a centre line, then picks which bars become
 * barriers. layTrack replays the steps through a fresh Turtle for each run: trial runs measure how
 * the end point answers to the "fit" lengths, and the last run yields the plan. Inside the Turtle,
 * position, heading and the leg a bend leaves ahead carry over from step to step, so the order of
 * steps matters. assignBarriers works on a finished plan, because it tests the bars against the
 * plan's road and waypoints.
 */
#include "trackgen/track_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "trackgen/asset_table.h"
#include "trackgen/outline.h"
#include "trackgen/road_map.h"

namespace skidline::trackgen {
namespace {

constexpr double kBarHalfWidth = 35;
constexpr double kBarClearance = 170;  // from a waypoint to the barrier's face
constexpr double kBarLength = 995;
constexpr double kBarClearanceFromLoop = 155;  // the loop line to any part of a bar

// Angles are degrees along the arc from where the bend starts, and the radius is measured from the
// arc's centre in the piece's own coordinates; bend() maps both to the level through the piece's
// pose.
struct BendWaypoints {
    std::vector<double> angles;
    double radius;
};

// Where a bend's waypoints go unless the layout says otherwise: spaced so that the straight
// lines between them stay well inside the asphalt band.
BendWaypoints defaultWaypoints(const std::string& asset) {
    if (asset == "3_png") return {{22.5, 67.5}, 412};
    if (asset == "2_png") return {{30, 90, 150}, 339};
    return {{30, 90, 150}, 550};  // 5_png
}

[[noreturn]] void fail(const LayoutStep& step, const std::string& what) {
    throw std::runtime_error("step " + std::to_string(step.line + 1) + ": " + what);
}

double wholeDegrees(const LayoutStep& step, double degrees) {
    double rounded = std::round(degrees);
    if (std::abs(rounded - degrees) > 1e-6) fail(step, "rotations must be whole degrees");
    return wrapDegrees(rounded);
}

struct Scale {
    double x = 1, y = 1;
    int width = 0, height = 0;
};

// A width of 0 keeps the asset's natural size. A set width switches both factors on, so the height
// must be given with it.
Scale scaleOf(const PieceChoice& piece) {
    const AssetEntry& asset = findAsset(piece.asset);
    Scale s{1, 1, asset.width, asset.height};
    if (piece.width > 0) {
        s.x = double(piece.width) / asset.width;
        s.y = double(piece.height) / asset.height;
        s.width = piece.width;
        s.height = piece.height;
    }
    return s;
}

// Places a piece so that `anchor` (in its own coordinates, where its run heads `runHeading`)
// lands on `at` heading `heading`.
PlacedItem placePiece(const LayoutStep& step, const PieceChoice& piece, Vec2 anchor,
                      double runHeading, Vec2 at, double heading) {
    Scale s = scaleOf(piece);
    PlacedItem item{piece.asset, {}, s.width, s.height};
    // The rotation turns the run's own heading into the wanted one: a run heading 180, laid at
    // heading 270, is turned by 90.
    item.pose.rotation = wholeDegrees(step, heading - runHeading);
    item.pose.xScale = s.x;
    item.pose.yScale = s.y;
    // The bracket is the anchor's offset from the centre after scaling and turning, so rotation
    // and scale must be set before this line.
    item.pose.centre = at - (item.pose.toLevel(anchor) - item.pose.centre);
    return item;
}

// Walks the layout one step at a time and writes what it lays straight into the caller's plan,
// which must outlive it. Straights, bends and kinks change its position or heading; waypoints,
// pieces and obstacles are placed relative to where it stands and leave it there.
class Turtle {
  public:
    Turtle(TrackPlan& plan, Vec2 start, std::array<double, 2> fits,
           std::vector<std::string>* problems)
        : plan_(plan), at_(start), fits_(fits), problems_(problems) {
        plan_.centreLine.push_back(start);
    }

    void take(const LayoutStep& step) {
        switch (step.kind) {
            case LayoutStep::Kind::Straight:
                straight(step);
                break;
            case LayoutStep::Kind::Bend:
                bend(step);
                break;
            case LayoutStep::Kind::Kink:
                // The leg a bend laid points along the old heading, so after a kink it no longer
                // covers the next straight.
                legAhead_ = 0;
                heading_ = wholeDegrees(step, heading_ + step.angle);
                plan_.turning += step.angle;
                if (step.joint) plan_.road.push_back(placePiece(step, {"1_png"}, {}, 0, at_, 0));
                break;
            case LayoutStep::Kind::Waypoint:
                plan_.waypoints.push_back(ahead(0, step.lateral));
                break;
            case LayoutStep::Kind::Piece: {
                const Placement& p = step.placement;
                plan_.road.push_back(placePiece(step, {p.asset, p.width, p.height}, {}, 0,
                                                ahead(p.along, p.lateral), heading_ + p.rotation));
                break;
            }
            case LayoutStep::Kind::Obstacle:
                obstacle(step);
                break;
        }
    }

    Vec2 at() const { return at_; }
    double heading() const { return heading_; }
    int fitsUsed() const { return fitsUsed_; }

  private:
    // Positive `lateral` is to the right of the heading, negative to the left. Both distances
    // count from the turtle's position, so a straight places its waypoints and bars before it
    // moves on.
    Vec2 ahead(double along, double lateral) const {
        return at_ + headingVector(heading_) * along + headingVector(heading_ + 90) * lateral;
    }

    void moveTo(Vec2 p) {
        at_ = p;
        plan_.centreLine.push_back(p);
    }

    void straight(const LayoutStep& step) {
        double length = step.length;
        if (step.fit) {
            if (fitsUsed_ >= 2) fail(step, "at most two straights may be \"fit\"");
            length = fits_[fitsUsed_++];
        }
        // A negative "leave" lets the pieces reach past that end, over the next step's road.
        double covered =
            step.leaveStart < 0 ? step.leaveStart : std::max(legAhead_, step.leaveStart);
        // With a leg of 200 and a "leave" of 50 the pieces start at 200, since the larger of the
        // two counts; the cap keeps a long leg from pushing the start past a short straight's end.
        layStraightPieces(step, length - step.leaveEnd, std::min(covered, length));
        legAhead_ = 0;
        for (double f : step.waypointsAt) plan_.waypoints.push_back(ahead(f * length, 0));
        auto barsAlong = [&](int count, double lateral) {
            // Each bar stands in the middle of its equal share: three bars on 3000 units stand at
            // 500, 1500 and 2500.
            for (int i = 0; i < count; ++i)
                plan_.bars.push_back({ahead(length * (i + 0.5) / count, lateral), heading_});
        };
        barsAlong(step.barriers.left, -step.barriers.offset);
        barsAlong(step.barriers.right, step.barriers.offset);
        moveTo(ahead(length, 0));
    }

    // Spreads the pieces evenly from one end of the straight to the other; a lone piece longer
    // than the straight sits in its middle or against the end the layout names. The first
    // `covered` units are already asphalt: the leg of the bend before. The pieces reach a little
    // past both ends so that rounding positions to whole units never opens a seam.
    void layStraightPieces(const LayoutStep& step, double length, double covered) {
        constexpr double kSeam = 2;
        size_t n = step.pieces.size();
        if (n == 0) return;
        std::vector<double> lengths;
        for (auto& p : step.pieces) {
            PieceRun run = straightRun(p.asset);
            Scale s = scaleOf(p);
            double natural = length_(run.exit - run.entry);
            // Runs heading 180 go along the piece's height and so stretch with the y scale; other
            // runs take the x scale.
            bool alongHeight = run.entryHeading == 180;
            lengths.push_back(natural * (alongHeight ? s.y : s.x));
        }
        double from = covered - kSeam, to = length + kSeam;
        std::vector<double> centres(n);
        double total = 0;
        for (double l : lengths) total += l;
        if (n == 1) {
            if (step.align == "start")
                centres[0] = from + lengths[0] / 2;
            else if (step.align == "end")
                centres[0] = to - lengths[0] / 2;
            else
                centres[0] = (from + to) / 2;
        } else {
            // Neighbouring pieces overlap by equal amounts.
            double overlapEach = (total - (to - from)) / double(n - 1);
            // Two pieces of 600 over a length of 1000, nothing covered: 1200 has to fill -2 to
            // 1002, so they overlap by 196 and their centres are 298 and 702. An overlap below the
            // seam counts as too short.
            if (overlapEach < kSeam) return shortOfPieces(step, length);
            double at = from;
            for (size_t i = 0; i < n; ++i) {
                centres[i] = at + lengths[i] / 2;
                at += lengths[i] - overlapEach;
            }
        }
        // A row of several pieces meets both ends by its construction, so this test catches a lone
        // piece that is too short.
        if (centres[0] - lengths[0] / 2 > from + 1e-6 ||
            centres[n - 1] + lengths[n - 1] / 2 < to - 1e-6)
            return shortOfPieces(step, length);
        for (size_t i = 0; i < n; ++i) {
            PieceRun run = straightRun(step.pieces[i].asset);
            Vec2 mid = (run.entry + run.exit) * 0.5;
            PlacedItem item = placePiece(step, step.pieces[i], mid, run.entryHeading,
                                         ahead(centres[i], 0), heading_);
            // A straight looks the same either way round.
            if (item.pose.rotation >= 180) item.pose.rotation -= 180;
            plan_.road.push_back(item);
        }
    }

    // The `length` parameter of layStraightPieces hides the geometry function of that name; this
    // wrapper keeps it within reach.
    static double length_(Vec2 v) { return length(v); }

    // A draft goes on without the straight's pieces and says how long the straight was.
    void shortOfPieces(const LayoutStep& step, double length) {
        std::string what = "step " + std::to_string(step.line + 1) + ": the straight (" +
                           std::to_string(int(length)) + ") is longer than its pieces";
        if (!problems_) throw std::runtime_error(what);
        problems_->push_back(what);
    }

    // With `legs`, the piece's entry lands on the turtle and the path runs through both legs.
    // Without, the start of the arc lands there: the leg before lies back over road already
    // passed, and the leg after is left in legAhead_ for the next straight to build on.
    void bend(const LayoutStep& step) {
        PieceRun run = bendRun(step.bend.asset, step.turn);
        Vec2 arcStart = arcPoint(run, 0, run.radius);
        PlacedItem piece = placePiece(step, step.bend, step.legs ? run.entry : arcStart,
                                      run.entryHeading, at_, heading_);
        const Pose& pose = piece.pose;
        plan_.road.push_back(piece);

        Vec2 centre = pose.toLevel(run.arcCentre);
        double startDirection = run.arcStart + pose.rotation;
        double sweep = std::abs(run.turn), sign = run.turn > 0 ? 1 : -1;
        double outer = run.outerRadius;
        // Each further piece shares the arc's centre and starting direction with the first; a
        // wider one raises `outer` and so can push the bars out.
        for (auto& w : step.with) {
            PieceRun other = bendRun(w.asset, step.turn);
            if (std::abs(other.turn) < sweep) fail(step, "\"with\" pieces must turn as far");
            Scale s = scaleOf(w);
            PlacedItem item{w.asset, {}, s.width, s.height};
            item.pose.rotation = wholeDegrees(step, startDirection - other.arcStart);
            item.pose.xScale = s.x;
            item.pose.yScale = s.y;
            item.pose.centre = centre - (item.pose.toLevel(other.arcCentre) - item.pose.centre);
            plan_.road.push_back(item);
            outer = std::max(outer, other.outerRadius);
        }

        BendWaypoints wp = defaultWaypoints(step.bend.asset);
        if (step.waypointAngles) wp.angles = *step.waypointAngles;
        if (step.waypointRadius > 0) wp.radius = step.waypointRadius;
        for (double a : wp.angles) {
            Vec2 at = pose.toLevel(arcPoint(run, a, wp.radius));
            plan_.waypoints.push_back(at);
            if (step.waypointJoints)
                plan_.road.push_back(placePiece(step, {"1_png"}, {}, 0, at, 0));
        }

        // Barriers stand off the asphalt, and well clear of waypoints placed wide of the arc.
        double barRadius =
            std::max(outer + step.barrierGap, wp.radius + kBarClearance) + kBarHalfWidth;
        // Bars stand at the middles of equal shares of the sweep, along the tangent. With an outer
        // radius of 600, a gap of 50 and waypoints at 550, their middle line is at max(650, 720) +
        // 35 = 755.
        for (int i = 0; i < step.bendBarriers; ++i) {
            double direction = startDirection + sign * sweep * (i + 0.5) / step.bendBarriers;
            plan_.bars.push_back({centre + headingVector(direction) * barRadius, direction + 90});
        }

        if (step.legs && run.legBefore > 0) moveTo(pose.toLevel(arcStart));
        // Points every 5 degrees, stopping short of the sweep: a 90 degree bend adds 5 to 85 here
        // and its exact end after the loop.
        for (double a = 5; a < sweep; a += 5) moveTo(pose.toLevel(arcPoint(run, a, run.radius)));
        Vec2 arcEnd = pose.toLevel(arcPoint(run, sweep, run.radius));
        moveTo(arcEnd);
        if (step.legs && run.legAfter > 0) moveTo(pose.toLevel(run.exit));
        legAhead_ = step.legs ? 0 : run.legAfter;
        heading_ = wrapDegrees(heading_ + run.turn);
        plan_.turning += run.turn;
    }

    void obstacle(const LayoutStep& step) {
        const Placement& p = step.placement;
        Vec2 at = ahead(p.along, p.lateral);
        // Bars wait in their own list until assignBarriers picks an asset; there the axis is
        // rounded, so it need not be a whole degree here.
        if (p.asset == "barrier") {
            plan_.bars.push_back({at, heading_ + p.rotation});
            return;
        }
        const AssetEntry& asset = findAsset(p.asset);
        PlacedItem item{
            p.asset, {at, wholeDegrees(step, heading_ + p.rotation)}, asset.width, asset.height};
        plan_.obstacles.push_back(item);
    }

    TrackPlan& plan_;
    Vec2 at_;
    double heading_ = 0;
    double legAhead_ = 0;  // asphalt a bend laid beyond its arc, over the next straight
    std::array<double, 2> fits_;
    std::vector<std::string>* problems_;
    int fitsUsed_ = 0;
};

struct RunResult {
    TrackPlan plan;
    Vec2 end;
    double heading = 0;
    int fits = 0;
};

RunResult run(const Layout& layout, Vec2 start, std::array<double, 2> fits,
              std::vector<std::string>* problems = nullptr) {
    RunResult r;
    r.plan.track = layout.track;
    Turtle turtle(r.plan, start, fits, problems);
    for (auto& step : layout.path) {
        turtle.take(step);
        r.plan.stepEnds.push_back({turtle.at(), turtle.heading()});
    }
    r.end = turtle.at();
    r.heading = turtle.heading();
    r.fits = turtle.fitsUsed();
    r.plan.centreLine.pop_back();  // the loop closes on its first point
    return r;
}

}  // namespace

TrackPlan layTrack(const Layout& layout, const TrackEntry& track,
                   std::vector<std::string>* problems) {
    auto problem = [&](const std::string& what) {
        if (!problems) throw std::runtime_error(what);
        problems->push_back(what);
    };
    Vec2 start{double(track.start.x + track.firstWaypointOffset.x),
               double(track.start.y + track.firstWaypointOffset.y)};
    std::vector<std::string> ignored;  // the trial runs only measure where the path ends
    std::vector<std::string>* trial = problems ? &ignored : nullptr;
    RunResult base = run(layout, start, {0, 0}, trial);
    if (base.fits != 0 && base.fits != 2)
        throw std::runtime_error("a layout has no \"fit\" straight or exactly two");
    if (base.fits == 2) {
        // The end point moves linearly with the two lengths; solve for the one that closes.
        Vec2 d1 = run(layout, start, {1, 0}, trial).end - base.end;
        Vec2 d2 = run(layout, start, {0, 1}, trial).end - base.end;
        Vec2 gap = start - base.end;
        double det = cross(d1, d2);
        if (std::abs(det) < 1e-9)
            throw std::runtime_error("the two \"fit\" straights are parallel");
        // Cramer's rule for l1 * d1 + l2 * d2 = gap. With d1 = (0, -1), d2 = (1, 0) and a gap of
        // (300, -500), det is 1 and the lengths are 500 and 300.
        double l1 = cross(gap, d2) / det, l2 = cross(d1, gap) / det;
        if (l1 < 0 || l2 < 0)
            problem("closing the loop needs a negative \"fit\" length (" + std::to_string(l1) +
                    ", " + std::to_string(l2) + ")");
        base = run(layout, start, {std::max(l1, 0.0), std::max(l2, 0.0)}, problems);
    } else if (problems) {
        // The first run put its shortages in the ignored list, so a draft without "fit" straights
        // runs again to collect them.
        base = run(layout, start, {0, 0}, problems);
    }
    if (length(base.end - start) > 0.01)
        problem("the path ends " + std::to_string(base.end.x - start.x) + ", " +
                std::to_string(base.end.y - start.y) + " away from its start");
    // Shifting by half a degree keeps a heading such as 359.9999999 from counting as nearly a full
    // turn off: it wraps to 0.4999999 and ends up near 0.
    if (std::abs(wrapDegrees(base.heading + 0.5) - 0.5) > 1e-6)
        problem("the path ends heading " + std::to_string(base.heading));
    return base.plan;
}

// Call it once per plan: the bars stay in the plan and the chosen ones are appended to its
// obstacles, so a second call would add them again.
void assignBarriers(TrackPlan& plan, const TrackEntry& track, bool draft) {
    int tall = track.obstacles[0], wide = track.obstacles[1];
    // Keep only the bars that stand clear of the loop, off the asphalt and apart from each
    // other, then as many of them as the track has, spread over the lap.
    RoadMap road(plan.road);
    std::vector<Barrier> fit;
    std::vector<Outline> taken;
    std::vector<double> takenAxis;
    std::string setAside;  // the bars left out, for an author short of usable ones
    auto leaveOut = [&](const Barrier& bar, const char* why) {
        std::string where = " (" + std::to_string(int(bar.centre.x)) + ", " +
                            std::to_string(int(bar.centre.y)) + ") " + why;
        // A wall that fails a test stops the work even in a draft.
        if (bar.wall) throw std::runtime_error("the wall barrier at" + where);
        setAside += where + ";";
    };
    // Walls first: they are kept whatever else the lap offers.
    std::vector<Barrier> bars = plan.bars;
    // The other bars keep their order in the plan, which the even pick further down relies on to
    // spread them over the lap.
    std::stable_partition(bars.begin(), bars.end(), [](const Barrier& b) { return b.wall; });
    for (auto& bar : bars) {
        Outline outline = outlineOf(bar.centre, bar.axis, kBarHalfWidth * 2, kBarLength);
        if (distanceToLoop(outline, plan.waypoints) < kBarClearanceFromLoop) {
            leaveOut(bar, "near the loop");
            continue;
        }
        if (road.touches(outlineOf(bar.centre, bar.axis, kBarHalfWidth * 2 + 4, kBarLength + 4))) {
            leaveOut(bar, "on the asphalt");
            continue;
        }
        // Bars in line may run into each other; bars meeting at an angle would cross.
        bool crossing = false;
        for (size_t i = 0; i < taken.size() && !crossing; ++i) {
            // Axes 180 degrees apart are the same line: 5 and 178 differ by 173, which folds to 7
            // and counts as in line.
            double turn = std::fmod(std::abs(takenAxis[i] - bar.axis), 180.0);
            crossing = std::min(turn, 180 - turn) > 10 &&
                       overlap(taken[i], outlineOf(bar.centre, bar.axis, kBarHalfWidth * 2,
                                                   kBarLength - 300));
        }
        if (crossing) {
            leaveOut(bar, "across another");
            continue;
        }
        fit.push_back(bar);
        // Their ends may meet, as at a chamfered corner.
        taken.push_back(outlineOf(bar.centre, bar.axis, kBarHalfWidth * 2, kBarLength - 300));
        takenAxis.push_back(bar.axis);
    }
    std::string miscount = "the layout offers " + std::to_string(fit.size()) +
                           " usable barriers (of " + std::to_string(plan.bars.size()) +
                           "); the track has " + std::to_string(tall + wide);
    bool short_ = int(fit.size()) < tall + wide;
    if (short_ && draft) miscount += "; left out:" + setAside;
    if (short_ && !draft) throw std::runtime_error(miscount);
    size_t walls = size_t(std::count_if(fit.begin(), fit.end(), [](auto& b) { return b.wall; }));
    if (walls > size_t(tall + wide))
        throw std::runtime_error("the layout has more wall barriers than the track has barriers");
    std::vector<Barrier> chosen(fit.begin(), fit.begin() + long(walls));
    std::vector<Barrier> rest(fit.begin() + long(walls), fit.end());
    size_t want = (short_ ? fit.size() : size_t(tall + wide)) - walls;
    // With 10 bars left and 4 wanted this takes numbers 0, 2, 5 and 7; no bar comes twice, as
    // `want` is at most rest.size().
    for (size_t i = 0; i < want; ++i) chosen.push_back(rest[i * rest.size() / want]);
    // A short draft keeps the track's proportion, rounded down: 40 bars on track 1 give 40 * 23 /
    // 55 = 16 tall ones.
    if (short_) tall = int(chosen.size()) * tall / (tall + wide);

    // How far each bar is from standing up the screen, 0 to 90 degrees.
    std::vector<size_t> order(chosen.size());
    std::vector<double> lean(chosen.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        double a = std::fmod(wrapDegrees(std::round(chosen[i].axis)), 180.0);
        lean[i] = std::min(a, 180 - a);
    }
    // The most upright bars take the tall asset; the rest lie across.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return lean[a] < lean[b]; });
    const AssetEntry& upright = findAsset("barrier_png");
    const AssetEntry& across = findAsset("barrier_l_png");
    for (size_t k = 0; k < order.size(); ++k) {
        const Barrier& bar = chosen[order[k]];
        double axis = wrapDegrees(std::round(bar.axis));
        bool isTall = int(k) < tall;
        const AssetEntry& asset = isTall ? upright : across;
        // The across asset has its long side at 90 when unrotated, so a bar with axis 120 is
        // turned by 30. Half a turn changes nothing in how a bar lies, so rotations stay below
        // 180.
        double rotation = wrapDegrees(isTall ? axis : axis - 90);
        if (rotation >= 180) rotation -= 180;
        plan.obstacles.push_back({asset.key, {bar.centre, rotation}, asset.width, asset.height});
    }
    // Only a draft gets here short; its bars are already in the plan when this is thrown, so the
    // caller can still use them.
    if (short_) throw std::runtime_error(miscount);
}

}  // namespace skidline::trackgen
