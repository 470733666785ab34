// The drive map and the way back over it: cells near solids are walls or tight by the car's
// size, the map of each track puts every solid where the screen shows it and leaves the road
// open, and a planned drive goes round what stands in the way, through a blockade only once it
// is open, and never through a wall.

#include "race/drive_map.h"
#include "race/drive_route.h"
#include "race_fixture.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace skidline::race {
namespace {

DriveMap::Solid box(double left, double top, double right, double bottom, bool opens = false) {
    return {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}, {}, 0, opens};
}

DriveMap::Solid disc(Point centre, double radius) {
    return {{}, centre, radius, false};
}

enum class Kind { Wall, Tight, Open };

struct CellCase {
    const char* name;
    Point at;
    Kind kind;
};

// A 200 x 100 box at the origin, a disc of radius 50 at (600, 600) and an L of two arms with
// the open corner between them at (1200, 1200): reaches are 30 (wall) and 70 (tight); each
// point is at least 15 units clear of a reach, as a cell's centre may be 14 units off.
TEST(DriveMap, CellsAreWallsOrTightByTheCarsReach) {
    const std::vector<DriveMap::Solid> solids = {
        box(0, 0, 200, 100),
        disc({600, 600}, 50),
        // An L: its corner's inside is open ground.
        {{{1000, 1000}, {1400, 1000}, {1400, 1100}, {1100, 1100}, {1100, 1400}, {1000, 1400}},
         {},
         0,
         false},
    };
    const DriveMap map(solids, {});
    const CellCase cases[] = {
        {"inside the box", {100, 50}, Kind::Wall},
        {"10 below the box", {100, 110}, Kind::Wall},
        {"50 below the box", {100, 150}, Kind::Tight},
        {"90 below the box", {100, 190}, Kind::Open},
        {"50 off the box's corner, diagonally", {235, 135}, Kind::Tight},
        {"inside the disc", {600, 600}, Kind::Wall},
        {"10 off the disc", {600, 660}, Kind::Wall},
        {"50 off the disc", {600, 700}, Kind::Tight},
        {"90 off the disc", {600, 740}, Kind::Open},
        {"in an arm of the L", {1300, 1050}, Kind::Wall},
        {"in the L's open corner", {1300, 1300}, Kind::Open},
        {"50 inside the L's corner", {1150, 1300}, Kind::Tight},
    };
    for (const CellCase& c : cases) {
        const DriveMap::Cell cell = map.cellOf(c.at);
        const Kind kind = !map.drivable(cell, false) ? Kind::Wall
                          : map.tight(cell)          ? Kind::Tight
                                                     : Kind::Open;
        EXPECT_EQ(int(kind), int(c.kind)) << c.name;
    }
    EXPECT_FALSE(map.drivable(Point{-700, 0}, false)) << "beyond the map";
}

TEST(DriveMap, ALevelTooLargeGetsNoMapRatherThanAHugeOne) {
    // The level loader allows positions up to 100 000 units either way.
    const DriveMap map({box(0, 0, 200, 100)}, {{-100000, -100000}, {100000, 100000}});
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.drivable(Point{500, 500}, true));
    EXPECT_FALSE(findRoute(map, {500, 500}, std::vector<RouteGoal>{{{900, 500}, 0}}, true));
    EXPECT_FALSE(DriveMap({}, {{0, 0}, {12000, 10000}}).empty())
        << "a track of the game's size has its map";
}

// Whether every leg of the drive keeps to drivable cells.
bool keepsClear(const DriveMap& map, const Route& route, bool opened) {
    for (size_t i = 1; i + 1 < route.points.size(); ++i) {
        const Point a = route.points[i], b = route.points[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        for (double d = 0; d <= length; d += 5) {
            const Point p{a.x + (b.x - a.x) * d / length, a.y + (b.y - a.y) * d / length};
            if (!map.drivable(p, opened)) return false;
        }
    }
    return true;
}

struct RouteCase {
    const char* name;
    std::vector<DriveMap::Solid> solids;
    bool opened;
    bool found;
    double longerThan;  // the drive's length, at least
};

// The car at (0, 0) in a pen 300 x 300 inside, the goal 1000 to the right: the pen's walls
// are 40 thick; its open side, when it has one, is at the left, away from the goal.
std::vector<DriveMap::Solid> pen(bool leftOpen, bool leftOpens) {
    std::vector<DriveMap::Solid> walls = {box(-190, -190, 190, -150), box(-190, 150, 190, 190),
                                          box(150, -190, 190, 190)};
    if (!leftOpen) walls.push_back(box(-190, -190, -150, 190, leftOpens));
    return walls;
}

TEST(DriveRoute, GoesRoundWhatStandsInTheWayAndThroughABlockadeOnlyOnceItIsOpen) {
    const RouteCase cases[] = {
        {"open ground", {}, false, true, 990},
        {"out of a pen by its open side, away from the goal", pen(true, false), false, true, 1500},
        {"a closed pen", pen(false, false), true, false, 0},
        {"a pen closed by a blockade that stands", pen(false, true), false, false, 0},
        {"a pen closed by a blockade that has opened", pen(false, true), true, true, 1500},
    };
    const std::vector<RouteGoal> goals = {{{1000, 0}, 0}, {{1000, 400}, 400}};
    for (const RouteCase& c : cases) {
        // A far point stretches the map, so there is room round the pen.
        const DriveMap map(c.solids, {{-2000, -2000}, {2000, 2000}});
        const std::optional<Route> route = findRoute(map, {0, 0}, goals, c.opened);
        ASSERT_EQ(route.has_value(), c.found) << c.name;
        if (!route) continue;
        EXPECT_EQ(route->goal, 0u) << c.name << ": the nearer goal, at no extra cost";
        double length = 0;
        for (size_t i = 1; i < route->points.size(); ++i)
            length += std::hypot(route->points[i].x - route->points[i - 1].x,
                                 route->points[i].y - route->points[i - 1].y);
        EXPECT_GT(length, c.longerThan) << c.name;
        EXPECT_TRUE(keepsClear(map, *route, c.opened)) << c.name << ": through a wall";
    }
}

TEST(DriveRoute, ALongWayRoundSpreadOverFramesFindsTheSameGoal) {
    // A wall 6000 long between the car and the goal: the way round leaves the first window.
    const DriveMap map({box(-3000, 200, 3000, 240)}, {{-4000, -1000}, {4000, 1500}});
    RouteSearch search(map, {0, 0}, {{{0, 500}, 0}}, false);
    int frames = 0;
    while (search.advance(1500) == RouteSearch::State::Searching) ++frames;
    ASSERT_EQ(int(search.state()), int(RouteSearch::State::Found));
    EXPECT_GT(frames, 1) << "done in one frame's share";
    EXPECT_TRUE(keepsClear(map, search.route(), false));
    double length = 0;
    for (size_t i = 1; i < search.route().points.size(); ++i)
        length += std::hypot(search.route().points[i].x - search.route().points[i - 1].x,
                             search.route().points[i].y - search.route().points[i - 1].y);
    EXPECT_GT(length, 6000);
}

// The map of each track against what the screen shows: every point well inside a solid's
// drawn box is a wall, and every waypoint lies on open road.
class TrackDriveMap : public RaceFixture, public ::testing::WithParamInterface<int> {};

TEST_P(TrackDriveMap, PutsEverySolidWhereItIsShownAndLeavesTheRoadOpen) {
    const int track = GetParam();
    const auto level = std::filesystem::path(SKIDLINE_TEST_ASSETS) / "levels" /
                       ("level" + std::to_string(track) + ".json");
    if (!std::filesystem::exists(level)) GTEST_SKIP() << level << " is not built";
    startRace(track);
    const std::vector<Point> loop = race()->waypointLoop();
    const DriveMap map = driveMapOf(*game->myLevel, *physics, loop[0]);
    ASSERT_FALSE(map.empty());

    int solids = 0;
    for (const auto& object : game->myLevel->layer("objects")->objects) {
        const auto& body = object->body;
        if (!body || body->isSensor || body->fixtures.empty() || body->fixtures[0].isSensor ||
            body->fixtures[0].shape != engine::physics::ShapeKind::Rectangle)
            continue;
        ++solids;
        const engine::DisplayObject& shown = *object->shown;
        const double w = shown.contentWidth(), h = shown.contentHeight();
        const double radians = shown.rotation * std::numbers::pi / 180;
        for (double u : {0.2, 0.5, 0.8})
            for (double v : {0.2, 0.5, 0.8}) {
                // The drawn box about the anchor, turned with the object.
                const double x = (u - shown.anchorX) * w, y = (v - shown.anchorY) * h;
                const Point at{shown.x + x * std::cos(radians) - y * std::sin(radians) - loop[0].x,
                               shown.y + x * std::sin(radians) + y * std::cos(radians) - loop[0].y};
                EXPECT_FALSE(map.drivable(at, false))
                    << "track " << track << ": " << object->name << " (" << object->assetName
                    << ") at " << u << ", " << v << " of its box";
            }
    }
    EXPECT_GT(solids, 10);
    for (size_t i = 0; i < loop.size(); ++i)
        EXPECT_TRUE(map.drivable(Point{loop[i].x - loop[0].x, loop[i].y - loop[0].y}, false))
            << "track " << track << ": waypoint p" << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackDriveMap, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "track" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace skidline::race
