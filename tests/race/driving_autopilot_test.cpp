// The autopilot on synthetic loops, with the real car model and controls and a camera that
// re-centres the car every frame: it laps without leaving the road, slows for hairpins, and
// backs away when the car is held.

#include "race/autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace skidline::race {
namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kRoadHalfWidth = 291 / 2.0;  // the tracks' road is 291 wide
const Point kScreenCentre{640, 360};

const content::Ratings kCar1{1, 1, 2};
const content::Ratings kCar11{10, 10, 10};

// A stadium circuit: two straights up and down joined by half circles, driven clockwise.
// Like the game's tracks, its waypoints are few and lie on the road's centre line: every 1000
// units along the straights and at 45 and 135 degrees round each bend. The road's centre line
// itself is sampled finely.
struct Circuit {
    std::vector<Point> road;
    std::vector<Point> waypoints;
};

Circuit stadium(double straight, double radius) {
    Circuit c;
    const double pi = std::numbers::pi;
    auto side = [&](double x, double fromY, double toY) {
        const double length = std::abs(toY - fromY), direction = toY > fromY ? 1 : -1;
        for (double d = 0; d < length; d += 50) c.road.push_back({x, fromY + direction * d});
        for (double d = 0; d < length - 500; d += 1000)
            c.waypoints.push_back({x, fromY + direction * d});
    };
    auto bend = [&](double cx, double cy, double from) {
        for (int deg = 0; deg < 180; deg += 5) {
            const double a = (from + deg) * pi / 180;
            const Point p{cx + radius * std::cos(a), cy + radius * std::sin(a)};
            c.road.push_back(p);
            if (deg == 45 || deg == 135) c.waypoints.push_back(p);
        }
    };
    side(-radius, straight / 2, -straight / 2);  // left side, driven up
    bend(0, -straight / 2, 180);                 // over the top, clockwise on screen
    side(radius, -straight / 2, straight / 2);   // right side, driven down
    bend(0, straight / 2, 0);
    return c;
}

struct OnLoop {
    double distance = std::numeric_limits<double>::infinity();  // from the loop
    double along = 0;  // from the first waypoint, in the driving direction
};

OnLoop locate(Point p, const std::vector<Point>& loop) {
    OnLoop best;
    double start = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Point a = loop[i], b = loop[(i + 1) % loop.size()];
        const double lx = b.x - a.x, ly = b.y - a.y, len = std::hypot(lx, ly);
        const double t = std::clamp(((p.x - a.x) * lx + (p.y - a.y) * ly) / (len * len), 0.0, 1.0);
        const double d = std::hypot(a.x + lx * t - p.x, a.y + ly * t - p.y);
        if (d < best.distance) best = {d, start + t * len};
        start += len;
    }
    return best;
}

double loopLength(const std::vector<Point>& loop) {
    double total = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Point a = loop[i], b = loop[(i + 1) % loop.size()];
        total += std::hypot(b.x - a.x, b.y - a.y);
    }
    return total;
}

// One race on a loop: the car starts on the first waypoint facing along the loop, the
// autopilot drives, the car model moves it, and a camera puts it back at the screen centre.
class LoopRace {
  public:
    LoopRace(Circuit circuit, content::Ratings stats)
        : road_(std::move(circuit.road)),
          loop_(std::move(circuit.waypoints)),
          length_(loopLength(road_)),
          car_(stats) {
        pose_ = {loop_[0].x, loop_[0].y, 0};
        lastAlong_ = locate({pose_.x, pose_.y}, road_).along;
    }

    // `held`: something solid holds the car where it is.
    void run(double ms, bool held = false) {
        for (double t = 0; t < ms - 1e-9; t += kFrameMs) {
            autopilot_.drive(kFrameMs, pose_, car_, loop_, controls_);
            const Pose before = pose_;
            const OnLoop here = locate({pose_.x, pose_.y}, road_);
            car_.drive(kFrameMs, here.distance < kRoadHalfWidth + 32, false, pose_);
            if (held) pose_.x = before.x, pose_.y = before.y;
            reversed_ |= car_.flags.reverseGear;
            centreCamera();
            track();
        }
    }

    double laps() const { return travelled_ / length_; }
    double worstDistance() const { return worst_; }
    double length() const { return length_; }
    bool everReversed() const { return reversed_; }
    PlayerCar& car() { return car_; }
    Autopilot& autopilot() { return autopilot_; }
    CarControls& controls() { return controls_; }

  private:
    void centreCamera() {
        const double dx = pose_.x - kScreenCentre.x, dy = pose_.y - kScreenCentre.y;
        pose_.x -= dx, pose_.y -= dy;
        for (auto& p : loop_) p.x -= dx, p.y -= dy;
        for (auto& p : road_) p.x -= dx, p.y -= dy;
    }

    void track() {
        const OnLoop here = locate({pose_.x, pose_.y}, road_);
        worst_ = std::max(worst_, here.distance);
        double step = here.along - lastAlong_;
        if (step < -length_ / 2) step += length_;
        if (step > length_ / 2) step -= length_;
        travelled_ += step;
        lastAlong_ = here.along;
    }

    std::vector<Point> road_;
    std::vector<Point> loop_;
    double length_;
    PlayerCar car_;
    CarControls controls_{car_.flags};
    Autopilot autopilot_;
    Pose pose_;
    double lastAlong_ = 0, travelled_ = 0, worst_ = 0;
    bool reversed_ = false;
};

TEST(AutopilotLoop, LapsOnTheRoadWithTheSlowestAndTheFastestCar) {
    struct Case {
        const char* name;
        double straight, radius;
        content::Ratings stats;
        double settle;  // the car's settle speed on a straight
    };
    const Case cases[] = {
        {"wide oval, car 1", 4000, 800, kCar1, 218.8},
        {"wide oval, car 11", 4000, 800, kCar11, 356.8},
        {"hairpins, car 1", 3000, 300, kCar1, 218.8},
        {"hairpins, car 11", 3000, 300, kCar11, 356.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopRace race(stadium(c.straight, c.radius), c.stats);
        // Two laps in at most twice the time the road takes at the settle speed.
        const double lapMs = race.length() / (c.settle * 0.005);
        race.run(2 * 2 * lapMs);
        EXPECT_GE(race.laps(), 2);
        EXPECT_LE(race.worstDistance(), kRoadHalfWidth);
        EXPECT_FALSE(race.everReversed());
    }
}

TEST(AutopilotLoop, BacksAwayWhenHeldAndThenDrivesOn) {
    LoopRace race(stadium(4000, 800), kCar1);
    race.run(2000, /*held=*/true);
    EXPECT_TRUE(race.everReversed());
    race.run(30000);
    EXPECT_GE(race.laps(), 1);
    EXPECT_FALSE(race.car().flags.reverseGear);
}

TEST(AutopilotLoop, StoppingLetsGoOfEverything) {
    LoopRace race(stadium(3000, 300), kCar11);
    race.run(1000, /*held=*/true);  // backing away by now
    ASSERT_TRUE(race.car().flags.reverseGear);
    race.autopilot().stop(race.controls());
    const DrivingFlags& flags = race.car().flags;
    EXPECT_FALSE(flags.accelPressed);
    EXPECT_FALSE(flags.steerLeft);
    EXPECT_FALSE(flags.steerRight);
    EXPECT_FALSE(flags.reverseGear);
    EXPECT_TRUE(flags.brakeOn);
}

TEST(AutopilotLoop, LeavesAPlayersOwnHoldsAlone) {
    PlayerCar car(kCar1);
    CarControls controls(car.flags);
    Autopilot autopilot;
    controls.press("touch", Control::Accelerator);
    const std::vector<Point> loop = stadium(4000, 800).waypoints;
    Pose pose{loop[0].x, loop[0].y, 0};
    // At the start, straight ahead and below its planned speed, it holds the accelerator too.
    autopilot.drive(kFrameMs, pose, car, loop, controls);
    autopilot.stop(controls);
    EXPECT_TRUE(car.flags.accelPressed);
}

}  // namespace
}  // namespace skidline::race
