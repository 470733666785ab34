// The autopilot switched on far from the road finds its way back on every track: the car is
// put on the sand beside the road (450 units off both sides of every seventh waypoint, or the
// nearest free place along that line, and the most boxed-in places between barriers and
// hedges near the road), switched to the autopilot, and
// must pass three waypoints in driving order within a minute of race time, never one behind
// the other. Also switched on while the car drives backwards, faces the wrong way, or has just
// hit a barrier.
//
// A place the car cannot drive to the road from at all is left out: the drive map, flood
// filled from it with the blockade as it stands, never comes near a waypoint; so is a place
// on a solid.

#include "race/drive_map.h"
#include "race_fixture.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace skidline::race {
namespace {

constexpr double kSideOffset = 450;   // from the road's centre line
constexpr double kMostShift = 150;    // off that, when it is on a solid
constexpr double kPassRadius = 150;   // a waypoint is passed within this of it
constexpr double kWithinMs = 60'000;  // for the three waypoints
constexpr int kEveryNthWaypoint = 7;
constexpr int kBoxedPerTrack = 2;

double headingOf(Point from, Point to) {
    return std::atan2(to.x - from.x, -(to.y - from.y)) * 180 / std::numbers::pi;
}

// Where the car is put and how it is set going before the autopilot takes over.
enum class Start {
    Standing,       // stands still, the nose away from the road
    Backwards,      // on the road, reversing along it at speed
    WrongWay,       // on the road, driving against the loop
    AfterCollision  // has just driven into the nearest solid
};

struct Spot {
    std::string name;
    Point at;  // relative to the first waypoint
    double heading = 0;
    Start start = Start::Standing;
};

class AutopilotWayBack : public RaceFixture, public ::testing::WithParamInterface<int> {
  protected:
    // The waypoints now, relative to the first.
    std::vector<Point> waypoints() {
        std::vector<Point> loop = race()->waypointLoop();
        const Point origin = loop[0];
        for (Point& p : loop) p = {p.x - origin.x, p.y - origin.y};
        return loop;
    }
    Point origin() { return race()->waypointLoop()[0]; }
    bool blockadeOpen() {
        return !physics->hasBody(levelObject("objects", "blockade")->shown.get());
    }
    Point carAt() {
        const Point o = origin();
        return {playerCar().x - o.x, playerCar().y - o.y};
    }

    // Whether a drivable way leads from `at` to within the road's half width of a waypoint.
    static bool reachesRoad(const DriveMap& map, Point at, const std::vector<Point>& loop,
                            bool opened) {
        if (!map.drivable(at, opened)) return false;
        std::vector<bool> seen(size_t(map.columns()) * size_t(map.rows()));
        std::deque<DriveMap::Cell> queue{map.cellOf(at)};
        auto index = [&](DriveMap::Cell c) {
            return size_t(c.row) * size_t(map.columns()) + size_t(c.column);
        };
        seen[index(queue.front())] = true;
        while (!queue.empty()) {
            const DriveMap::Cell c = queue.front();
            queue.pop_front();
            const Point p = map.centreOf(c);
            for (const Point& w : loop)
                if (std::hypot(p.x - w.x, p.y - w.y) < kPassRadius) return true;
            for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const DriveMap::Cell n{c.column + dc, c.row + dr};
                if (!map.drivable(n, opened) || seen[index(n)]) continue;
                seen[index(n)] = true;
                queue.push_back(n);
            }
        }
        return false;
    }

    // Of the drivable cells round `at`, the share within 200 units: small when boxed in.
    static double openness(const DriveMap& map, Point at) {
        int open = 0, all = 0;
        for (double dy = -200; dy <= 200; dy += DriveMap::kCell)
            for (double dx = -200; dx <= 200; dx += DriveMap::kCell) {
                if (dx * dx + dy * dy > 200 * 200) continue;
                ++all;
                open += map.drivable(Point{at.x + dx, at.y + dy}, true);
            }
        return double(open) / all;
    }

    // The places of the table on this track.
    std::vector<Spot> spots(const DriveMap& map) {
        const std::vector<Point> loop = waypoints();
        const size_t n = loop.size();
        std::vector<Spot> out;
        struct Boxed {
            double openness;
            Spot spot;
        };
        std::vector<Boxed> boxed;
        for (size_t i = 0; i < n; ++i) {
            const Point a = loop[i], b = loop[(i + 1) % n];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            const Point left{(b.y - a.y) / length, -(b.x - a.x) / length};
            for (int side : {1, -1}) {
                const Point out_{left.x * side, left.y * side};
                if (i % kEveryNthWaypoint == 0) {
                    // The place 450 off, or when that is on a solid, the nearest free one
                    // along the same line within 150 of it.
                    Point at{a.x + out_.x * kSideOffset, a.y + out_.y * kSideOffset};
                    for (double shift = 20; shift <= kMostShift && !map.drivable(at, false);
                         shift = shift > 0 ? -shift : -shift + 20) {
                        const double off = kSideOffset + shift;
                        at = {a.x + out_.x * off, a.y + out_.y * off};
                    }
                    out.push_back({"p" + std::to_string(i + 1) + (side > 0 ? " left" : " right"),
                                   at, headingOf(a, at)});
                }
                for (double off = 250; off <= 700; off += 50) {
                    const Point at{a.x + out_.x * off, a.y + out_.y * off};
                    if (!map.drivable(at, true)) continue;
                    boxed.push_back(
                        {openness(map, at),
                         {"boxed near p" + std::to_string(i + 1), at, headingOf(a, at)}});
                }
            }
        }
        std::stable_sort(boxed.begin(), boxed.end(),
                         [](const Boxed& x, const Boxed& y) { return x.openness < y.openness; });
        for (int k = 0; k < kBoxedPerTrack && k < int(boxed.size()); ++k)
            out.push_back(boxed[size_t(k)].spot);
        // On the road: backwards, the wrong way, and into what stands nearest the road.
        const Point a = loop[n / 3], b = loop[n / 3 + 1];
        const double along = headingOf(a, b);
        out.push_back({"reversing on the road", a, along, Start::Backwards});
        out.push_back({"the wrong way on the road", b, along + 180, Start::WrongWay});
        if (!boxed.empty()) {
            const Spot& near = boxed.front().spot;
            out.push_back({"just hit something", near.at, near.heading, Start::AfterCollision});
        }
        return out;
    }

    // Lets the car come to rest, puts it at the spot and sets it going as the spot says.
    void placeCar(const Spot& spot) {
        race()->setAutopilot(false);
        runUntil([this] { return std::abs(race()->car().playerSpeed) < 1; }, 5000);
        const Point o = origin();
        playerCar().x = static_cast<float>(o.x + spot.at.x);
        playerCar().y = static_cast<float>(o.y + spot.at.y);
        playerCar().rotation = static_cast<float>(std::fmod(spot.heading + 720, 360));
        runFrames(2);
        auto hold = [this](double ms) {
            keyDown("up");
            runFor(ms);
            keyUp("up");
        };
        switch (spot.start) {
            case Start::Standing:
                break;
            case Start::Backwards:
                pressKey("r");
                hold(1500);
                break;
            case Start::WrongWay:
                hold(1500);
                break;
            case Start::AfterCollision: {
                // Straight on until the car is held.
                keyDown("up");
                Point last = carAt();
                int still = 0;
                for (int frame = 0; frame < 300 && still < 5; ++frame) {
                    runFrames(1);
                    const Point now = carAt();
                    still = std::hypot(now.x - last.x, now.y - last.y) < 0.5 &&
                                    race()->car().playerSpeed > 10
                                ? still + 1
                                : 0;
                    last = now;
                }
                keyUp("up");
                break;
            }
        }
    }

    // With the autopilot on: the waypoints passed, in the order passed, until three in a row
    // or the time is up. Empty when the race ended first.
    std::vector<size_t> passedWaypoints(bool& wrongWay) {
        race()->setAutopilot(true);
        const size_t n = waypoints().size();
        std::vector<size_t> passed;
        wrongWay = false;
        const double until = engine->now() + kWithinMs;
        while (engine->now() < until && race() && !rules().raceOver) {
            engine->step();
            if (!race()) break;
            const std::vector<Point> loop = waypoints();
            const Point car = carAt();
            for (size_t j = 0; j < n; ++j) {
                if (std::hypot(car.x - loop[j].x, car.y - loop[j].y) >= kPassRadius) continue;
                if (!passed.empty() && passed.back() == j) break;
                if (!passed.empty() && (passed.back() + n - j) % n <= 2) wrongWay = true;
                passed.push_back(j);
                break;
            }
            const size_t k = passed.size();
            if (k >= 3 && passed[k - 2] == (passed[k - 3] + 1) % n &&
                passed[k - 1] == (passed[k - 2] + 1) % n)
                break;
        }
        return passed;
    }
};

std::string listed(const std::vector<size_t>& passed) {
    std::ostringstream out;
    for (size_t j : passed) out << " p" << j + 1;
    return out.str();
}

TEST_P(AutopilotWayBack, FindsTheRoadAheadFromEveryReachablePlace) {
    const int track = GetParam();
    const auto level = std::filesystem::path(SKIDLINE_TEST_ASSETS) / "levels" /
                       ("level" + std::to_string(track) + ".json");
    if (!std::filesystem::exists(level)) GTEST_SKIP() << level << " is not built";

    startRace(track);
    ASSERT_TRUE(runUntilPlaying());
    const DriveMap map = driveMapOf(*game->myLevel, *physics, origin());
    const std::vector<Spot> table = spots(map);
    int tried = 0, found = 0, skipped = 0;
    for (const Spot& spot : table) {
        if (!race() || rules().raceOver) {
            startRace(track);
            ASSERT_TRUE(runUntilPlaying());
        }
        if (spot.start == Start::Standing &&
            !reachesRoad(map, spot.at, waypoints(), blockadeOpen())) {
            ++skipped;
            continue;
        }
        placeCar(spot);
        bool wrongWay = false;
        const std::vector<size_t> passed = passedWaypoints(wrongWay);
        if (!race()) continue;  // the race ended meanwhile
        ++tried;
        const size_t k = passed.size(), n = waypoints().size();
        const bool inOrder = k >= 3 && passed[k - 2] == (passed[k - 3] + 1) % n &&
                             passed[k - 1] == (passed[k - 2] + 1) % n;
        found += inOrder && !wrongWay;
        EXPECT_TRUE(inOrder) << "track " << track << ", " << spot.name << " at (" << spot.at.x
                             << ", " << spot.at.y << "): passed" << listed(passed);
        EXPECT_FALSE(wrongWay) << "track " << track << ", " << spot.name
                               << ": went the wrong way round, passing" << listed(passed);
    }
    std::printf("track %d: %d of %d places found the road ahead, %d unreachable left out\n", track,
                found, tried, skipped);
}

INSTANTIATE_TEST_SUITE_P(Tracks, AutopilotWayBack, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "track" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace skidline::race
