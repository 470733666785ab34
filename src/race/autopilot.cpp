#include "race/autopilot.h"

#include "race/opponent_driver.h"
#include "race/stretch_projection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace skidline::race {

namespace {

// The smooth curve: about one sample per this many units.
constexpr double kSampleSpacing = 40;
// A shape that moved by less than this against the first waypoint is the same loop.
constexpr double kSameShape = 0.5;
// Curvature is measured over this many samples either side.
constexpr long kBendWindow = 3;
// Progress: how far along the curve the car may have come since the last frame.
constexpr size_t kProgressAhead = 25;
constexpr size_t kProgressBehind = 3;
// Look-ahead: a fixed part and the distance the car covers in this time.
constexpr double kLookAheadBase = 60;
constexpr double kLookAheadMs = 150;
// In a bend: the samples ahead it looks at, and the share of their tightest radius it aims.
constexpr size_t kBendAhead = 12;
constexpr double kLookAheadInBend = 0.6;
// Sliding: how much of the gap between where the car points and where it goes the steering
// makes up, once it moves at least this far in a frame.
constexpr double kSlideShare = 0.6;
constexpr double kSlideMinStep = 1;
// Bends: the share of the car's tightest turn at a speed that it plans to use, and the slowest
// speed it ever plans for (the car turns tightest of all below speed 50).
constexpr double kCornerSafety = 0.9;
constexpr double kSlowestPlan = 45;
// A target far off the nose: slow down so the car turns round in little room.
constexpr double kWideTurn = 60;
constexpr double kWideTurnSpeed = 60;
// Stuck: over a window, the car covered less than this share of what its speed says.
constexpr double kStuckWindowMs = 600;
constexpr double kStuckShare = 0.35;
constexpr double kStuckMinTravel = 60;
// Backing away: until this far from where it got stuck, or for at most this long.
constexpr double kBackAwayDistance = 160;
constexpr double kBackAwayMaxMs = 4000;
// Lost: this far from the curve, or held this far from it, or over a window gaining fewer
// than this many samples of the curve.
constexpr double kLostDistance = 350;
constexpr double kOffRoad = 160;
constexpr double kHeadwayWindowMs = 4000;
constexpr size_t kHeadwayMinSamples = 3;
// The way back: it may come out on this much of the road ahead, plans at most once in this
// time, and plans again when this far from the drive or after this long on one.
constexpr double kGoalSpan = 2500;
constexpr double kPlanWaitMs = 1000;
constexpr double kOffDrive = 150;
constexpr double kDriveMaxMs = 20000;
// Following the drive: how far ahead it aims, how fast it goes (slower near walls), and how
// near its end the car takes up the loop.
constexpr double kDriveLookAhead = 100;
constexpr double kDriveSpeed = 150;
constexpr double kTightSpeed = 80;
constexpr double kRejoin = 100;
// A long search goes on over several frames, this many cells a frame (some 0.2 to 0.3 ms).
constexpr int kSearchCellsPerFrame = 1500;

Point plus(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
Point scaled(Point a, double s) {
    return {a.x * s, a.y * s};
}
double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
// For comparisons only: no root to take.
bool closerThan(Point a, Point b, double reach) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < reach * reach;
}

double headingOf(Point from, Point to) {
    return bearingTo(to.x - from.x, to.y - from.y).value_or(0);
}

// A centripetal Catmull-Rom curve from p1 to p2 (u from 0 to 1): it passes through every
// waypoint, follows the arcs they sit on, and never loops or overshoots on uneven spacing.
Point catmullRom(Point p0, Point p1, Point p2, Point p3, double u) {
    auto knot = [](Point a, Point b) { return std::max(std::sqrt(distance(a, b)), 1e-3); };
    const double t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    const double t = t1 + (t2 - t1) * u;
    auto mix = [t](Point a, double ta, Point b, double tb) {
        return plus(scaled(a, (tb - t) / (tb - ta)), scaled(b, (t - ta) / (tb - ta)));
    };
    const Point a1 = mix(p0, t0, p1, t1), a2 = mix(p1, t1, p2, t2), a3 = mix(p2, t2, p3, t3);
    const Point b1 = mix(a1, t0, a2, t2), b2 = mix(a2, t1, a3, t3);
    return mix(b1, t1, b2, t2);
}

// The car turns at its fastest from speed 50 on, so its tightest circle grows with speed.
double turnRadiansPerMs(const PlayerCar& model) {
    return model.playerSteer * 0.003 * motion::kFullTurnSpeed * std::numbers::pi / 180;
}

}  // namespace

std::vector<Autopilot::PathPoint> Autopilot::smoothLoop(const std::vector<Point>& loop) {
    const size_t n = loop.size();
    std::vector<PathPoint> path;
    for (size_t i = 0; i < n; ++i) {
        const Point p0 = loop[(i + n - 1) % n], p1 = loop[i], p2 = loop[(i + 1) % n],
                    p3 = loop[(i + 2) % n];
        const int samples =
            std::max(2, static_cast<int>(std::ceil(distance(p1, p2) / kSampleSpacing)));
        for (int s = 0; s < samples; ++s)
            path.push_back({catmullRom(p0, p1, p2, p3, double(s) / samples), 0, (i + 1) % n});
    }
    for (size_t i = 0; i < path.size(); ++i)
        path[i].toNext = distance(path[i].at, path[(i + 1) % path.size()].at);
    // The radius of each sample from the heading change over its neighbours.
    const long m = static_cast<long>(path.size());
    auto at = [&](size_t i, long offset) {
        return path[static_cast<size_t>(((static_cast<long>(i) + offset) % m + m) % m)].at;
    };
    for (size_t i = 0; i < path.size(); ++i) {
        const double before = headingOf(at(i, -kBendWindow), at(i, 1 - kBendWindow));
        const double after = headingOf(at(i, kBendWindow), at(i, kBendWindow + 1));
        const double turn = std::abs(shorterTurn(after, before)) * std::numbers::pi / 180;
        double arc = 0;
        for (long k = -kBendWindow; k <= kBendWindow; ++k) arc += distance(at(i, k), at(i, k + 1));
        path[i].radius = turn > 1e-9 ? arc / turn : std::numeric_limits<double>::infinity();
    }
    return path;
}

void Autopilot::drive(double dt, const Pose& pose, const PlayerCar& model,
                      std::span<const Point> loop, CarControls& controls) {
    if (loop.size() < 2) {
        stop(controls);
        return;
    }
    followLoop(loop);
    const Point car = minus(Point{pose.x, pose.y}, loop[0]);
    findProgress(car);

    bool held = false;
    if (!reversing_ && model.flags.reverseGear) controls.toggleReverse();
    if (!reversing_ && stuck(dt, car, model.playerSpeed)) {
        held = true;
        reversing_ = true;
        reverseMs_ = 0;
        reverseFrom_ = car;
        if (!model.flags.reverseGear) controls.toggleReverse();
    } else if (reversing_ && wayBack_ && stuck(dt, car, model.playerSpeed)) {
        // Backed into something on the way back: forward again, on a new plan.
        reversing_ = false;
        if (model.flags.reverseGear) controls.toggleReverse();
        planWaitMs_ = 0;
        planWayBack(car);
    }
    if (map_ && lost(dt, held)) planWayBack(car);

    std::optional<Point> target;
    if (wayBack_) target = wayBackTarget(car);
    if (!target) target = loopTarget(car, model);
    // The car slides: it goes where it points only after a while. So it steers the way it
    // moves, not the way it points, towards the target.
    double heading = pose.rotation;
    if (hasLast_ && !reversing_ && !closerThan(car, last_, kSlideMinStep))
        heading += kSlideShare * shorterTurn(headingOf(last_, car), pose.rotation);
    last_ = car;
    hasLast_ = true;
    const double towards = headingOf(car, *target);
    steer(dt, heading, towards, model, controls);

    if (reversing_) {
        const bool backedAway = driveBackwards(dt, car, model, controls);
        if (backedAway && wayBack_) {
            planWaitMs_ = 0;
            planWayBack(car);
        }
        return;
    }
    double wanted = 0;  // waiting for the search, with nothing to follow yet
    if (wayBack_)
        wanted = map_->tight(map_->cellOf(car)) ? kTightSpeed : kDriveSpeed;
    else if (!search_)
        wanted = safeSpeed(car, model);
    if (std::abs(shorterTurn(towards, pose.rotation)) > kWideTurn)
        wanted = std::min(wanted, kWideTurnSpeed);
    if (model.playerSpeed < wanted)
        controls.press(kSource, Control::Accelerator);
    else
        controls.release(kSource, Control::Accelerator);
}

Point Autopilot::loopTarget(Point car, const PlayerCar& model) const {
    // The look-ahead distance on from the nearest point of the curve.
    const size_t m = path_.size();
    Point from = project(car, path_[at_].at, path_[(at_ + 1) % m].at).at;
    double ahead = kLookAheadBase + std::abs(model.playerSpeed) * 0.005 * kLookAheadMs;
    // In a tight bend a far target would cut across the inside: look only a part of the
    // bend's radius ahead.
    double tightest = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < kBendAhead && k < m; ++k)
        tightest = std::min(tightest, path_[(at_ + k) % m].radius);
    ahead = std::min(ahead, std::max(kLookAheadBase, kLookAheadInBend * tightest));
    size_t next = (at_ + 1) % m;
    // From the nearest point to the next sample, then sample by sample.
    for (double toNext = distance(from, path_[next].at); toNext < ahead;) {
        ahead -= toNext;
        from = path_[next].at;
        toNext = path_[next].toNext;
        next = (next + 1) % m;
        if (next == (at_ + 1) % m) break;  // round the whole loop
    }
    const Point toNext = minus(path_[next].at, from);
    const double left = std::hypot(toNext.x, toNext.y);
    return left > 0 ? plus(from, scaled(toNext, ahead / left)) : from;
}

void Autopilot::useMap(std::shared_ptr<const DriveMap> map, std::function<bool()> opened) {
    search_.reset();
    map_ = std::move(map);
    opened_ = std::move(opened);
    wayBack_.reset();
}

bool Autopilot::lost(double dt, bool held) {
    planWaitMs_ = std::max(0.0, planWaitMs_ - dt);
    if (wayBack_) wayMs_ += dt;
    goOnSearching();
    // The headway watch: how far along the curve the car got over the window; more than
    // half the loop on is a step back.
    bool noHeadway = false;
    headwayMs_ += dt;
    if (headwayMs_ >= kHeadwayWindowMs) {
        const size_t m = path_.size();
        const size_t gained = (at_ + m - headwayFrom_) % m;
        noHeadway = gained < kHeadwayMinSamples || gained > m / 2;
        headwayMs_ = 0;
        headwayFrom_ = at_;
    }
    if (wayBack_ || search_ || planWaitMs_ > 0) return false;
    return offLoop_ > kLostDistance || (held && offLoop_ > kOffRoad) || noHeadway;
}

void Autopilot::planWayBack(Point car) {
    planWaitMs_ = kPlanWaitMs;
    const size_t m = path_.size();
    // The road ahead of where the car was when it got lost, never behind it.
    if (!wayBack_ && !search_) aheadFrom_ = (at_ + 1) % m;
    std::vector<RouteGoal> goals;
    goalSamples_.clear();
    double along = 0;
    for (size_t k = 0; k < m && along < kGoalSpan; ++k) {
        const size_t sample = (aheadFrom_ + k) % m;
        goals.push_back({path_[sample].at, along});
        goalSamples_.push_back(sample);
        along += path_[sample].toNext;
    }
    search_.emplace(*map_, car, std::move(goals), !opened_ || opened_());
    goOnSearching();
}

void Autopilot::goOnSearching() {
    if (!search_) return;
    switch (search_->advance(kSearchCellsPerFrame)) {
        case RouteSearch::State::Searching:
            return;
        case RouteSearch::State::Found:
            wayBack_ = search_->route();
            wayAt_ = 0;
            wayMs_ = 0;
            break;
        case RouteSearch::State::Failed:
            wayBack_.reset();
            break;
    }
    search_.reset();
}

std::optional<Point> Autopilot::wayBackTarget(Point car) {
    const std::vector<Point>& points = wayBack_->points;
    // The car's leg of the drive: the nearest of this one and the next two.
    double best = std::numeric_limits<double>::infinity();
    size_t leg = wayAt_;
    Point from = points[wayAt_];
    for (size_t k = wayAt_; k + 1 < points.size() && k < wayAt_ + 3; ++k) {
        const Projection p = project(car, points[k], points[k + 1]);
        if (p.squared < best) best = p.squared, leg = k, from = p.at;
    }
    wayAt_ = leg;
    if (closerThan(car, points.back(), kRejoin)) {
        // Out on the road ahead: the loop from there on.
        at_ = goalSamples_[wayBack_->goal];
        wayBack_.reset();
        search_.reset();
        headwayMs_ = 0;
        headwayFrom_ = at_;
        return std::nullopt;
    }
    if ((best > kOffDrive * kOffDrive || wayMs_ > kDriveMaxMs) && planWaitMs_ <= 0) {
        planWayBack(car);
        if (!wayBack_) return std::nullopt;
        return wayBackTarget(car);
    }
    // The look-ahead distance on along the drive.
    double ahead = kDriveLookAhead;
    for (size_t next = leg + 1; next < points.size(); ++next) {
        const double toNext = distance(from, points[next]);
        if (toNext >= ahead) return plus(from, scaled(minus(points[next], from), ahead / toNext));
        ahead -= toNext;
        from = points[next];
    }
    return points.back();
}

void Autopilot::stop(CarControls& controls) {
    controls.releaseAll(kSource);
    wayBack_.reset();
    search_.reset();
    if (reversing_) controls.toggleReverse();
    reversing_ = false;
    hasLast_ = false;
    windowMs_ = 0;
    expectedTravel_ = 0;
}

size_t Autopilot::nextWaypoint() const {
    return path_.empty() ? 0 : path_[at_].waypoint;
}

void Autopilot::followLoop(std::span<const Point> loop) {
    bool same = shape_.size() == loop.size();
    for (size_t i = 0; same && i < loop.size(); ++i) {
        const Point moved = minus(shape_[i], minus(loop[i], loop[0]));
        same = moved.x * moved.x + moved.y * moved.y < kSameShape * kSameShape;
    }
    if (same) return;
    shape_.clear();
    for (const Point& p : loop) shape_.push_back(minus(p, loop[0]));
    path_ = smoothLoop(shape_);
    started_ = false;
    hasLast_ = false;
}

void Autopilot::findProgress(Point car) {
    const size_t m = path_.size();
    auto distanceTo = [&](size_t i) {
        return project(car, path_[i % m].at, path_[(i + 1) % m].at).squared;
    };
    double best = std::numeric_limits<double>::infinity();
    if (!started_) {
        for (size_t i = 0; i < m; ++i)
            if (const double d = distanceTo(i); d < best) best = d, at_ = i;
        started_ = true;
        offLoop_ = std::sqrt(best);
        headwayFrom_ = at_;
        return;
    }
    const size_t from = at_ + m - std::min(kProgressBehind, m - 1);
    for (size_t k = 0; k <= kProgressBehind + kProgressAhead && k < m; ++k) {
        const size_t i = (from + k) % m;
        if (const double d = distanceTo(i); d < best) best = d, at_ = i;
    }
    offLoop_ = std::sqrt(best);
}

void Autopilot::steer(double dt, double heading, double towards, const PlayerCar& model,
                      CarControls& controls) {
    const double turn = shorterTurn(towards, heading);
    // Within half a frame's turn the car points as well as it can.
    const double enough =
        std::max(0.5, 0.5 * motion::turnStep(model.playerSteer, model.playerSpeed, dt));
    if (turn < -enough) {
        controls.press(kSource, Control::Left);
    } else if (turn > enough) {
        controls.press(kSource, Control::Right);
    } else {
        controls.release(kSource, Control::Left);
        controls.release(kSource, Control::Right);
    }
}

double Autopilot::safeSpeed(Point car, const PlayerCar& model) const {
    const size_t m = path_.size();
    const double turnRate = turnRadiansPerMs(model);
    const double braking = 0.001 * model.playerBrake + 0.01;  // speed lost per ms, with drag
    const double stopping = 0.005 * model.playerTopSpeed * model.playerTopSpeed / (2 * braking);
    // A few frames pass before letting go shows.
    const double reaction = std::abs(model.playerSpeed) * 0.005 * 50;

    // Squared speeds: the root of the smallest is the smallest root.
    const double top = model.playerTopSpeed;
    double wantedSquared = std::numeric_limits<double>::infinity();
    const Point from = project(car, path_[at_].at, path_[(at_ + 1) % m].at).at;
    double along = 0;
    for (size_t k = 1; k < m && along < stopping + reaction; ++k) {
        const PathPoint& p = path_[(at_ + k) % m];
        along += k == 1 ? distance(from, p.at) : path_[(at_ + k - 1) % m].toNext;
        const double room = std::max(0.0, along - reaction);
        const double brakingRoom = 2 * braking * room / 0.005;
        // Even the slowest bend from here on leaves more than is planned already: nothing
        // further can slow the car more.
        if (kSlowestPlan * kSlowestPlan + brakingRoom >= std::min(wantedSquared, top * top)) break;
        const double bendSpeed =
            std::max(kSlowestPlan, kCornerSafety * p.radius * turnRate / 0.005);
        wantedSquared = std::min(wantedSquared, bendSpeed * bendSpeed + brakingRoom);
    }
    return std::min(top, std::sqrt(wantedSquared));
}

bool Autopilot::stuck(double dt, Point car, double speed) {
    if (windowMs_ == 0) windowStart_ = car;
    windowMs_ += dt;
    expectedTravel_ += std::abs(speed) * 0.005 * dt;
    if (windowMs_ < kStuckWindowMs) return false;
    const bool held = expectedTravel_ > kStuckMinTravel &&
                      closerThan(car, windowStart_, kStuckShare * expectedTravel_);
    windowMs_ = 0;
    expectedTravel_ = 0;
    return held;
}

bool Autopilot::driveBackwards(double dt, Point car, const PlayerCar& model,
                               CarControls& controls) {
    reverseMs_ += dt;
    const bool away = model.playerSpeed < 0 && !closerThan(car, reverseFrom_, kBackAwayDistance);
    if (away || reverseMs_ > kBackAwayMaxMs) {
        reversing_ = false;
        if (model.flags.reverseGear) controls.toggleReverse();
        return true;
    }
    controls.press(kSource, Control::Accelerator);
    return false;
}

}  // namespace skidline::race
