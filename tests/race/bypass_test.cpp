// The short way round: from the start grid, leave the road sideways, drive round an end of the
// hidden blockade and head for the finish line, as a player trying to win in seconds would. On
// every track the barriers round the finish stretch stop the car, so the finish line is never
// touched, the race never completes and no best time is stored. Track 4 has a second try: across
// the infield from the start to the unlock bar, which opens the blockade, and back round to the
// finish line.
//
// The car is driven by its keys only (accelerator held, left and right to aim at each point of
// the route), never moved by hand, so a wall stops it as it stops a player.

#include "race_fixture.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace skidline::race {
namespace {

struct Point {
    float x = 0, y = 0;
};

// Where a level object stands now, in screen coordinates (the camera moves the level).
Point at(const tracks::LevelObjectPtr& o) {
    return {o->shown->x, o->shown->y};
}

// A bypass as it was driven on the tracks before their finish stretches were walled in: the
// points of the route, from the start grid, relative to the blockade's centre. Each ends on
// the finish line; the infield route first touches the unlock bar.
struct Bypass {
    int track;
    const char* name;
    std::vector<Point> route;
};

void PrintTo(const Bypass& b, std::ostream* os) {
    *os << "track " << b.track << " " << b.name;
}

std::string caseName(const ::testing::TestParamInfo<Bypass>& info) {
    return "track" + std::to_string(info.param.track) + "_" + info.param.name;
}

const Bypass kBypasses[] = {
    {1,
     "round_the_right",
     {{2292, -435},
      {2472, -255},
      {3452, -255},
      {3552, -155},
      {3552, 585},
      {2892, 1305},
      {1852, 1305},
      {572, 1445},
      {232, 1105},
      {226, 1098}}},
    {2, "round_the_inside", {{241, -312}, {121, -572}, {-539, -572}, {-1039, -72}, {-1048, -74}}},
    {3,
     "round_the_infield",
     {{-91, -2307},
      {-951, -3167},
      {-951, -3967},
      {-1291, -4307},
      {-1291, -4747},
      {-751, -5267},
      {369, -5267},
      {1109, -4527},
      {1089, -3447},
      {949, -3307},
      {929, -3067},
      {929, 353},
      {709, 573},
      {249, 653},
      {12, 338}}},
    {4, "round_the_left", {{-326, -100}, {-586, -40}, {-106, 460}, {-112, 466}}},
    {4, "infield_to_the_unlock_bar", {{-1406, -360}, {-900, -450}, {-70, -330}, {-112, 466}}},
    {5,
     "round_the_right",
     {{1835, -236},
      {2315, 384},
      {1855, 744},
      {995, 724},
      {655, 1064},
      {355, 1084},
      {295, 664},
      {-28, 346}}},
};

class RoundTheBlockade : public RaceFixture, public ::testing::WithParamInterface<Bypass> {
  protected:
    // Aims the car at `target` with the steering keys; true once it is within `near` of it.
    bool steerToward(Point target, float near = 160) {
        const float dx = target.x - playerCar().x, dy = target.y - playerCar().y;
        if (std::hypot(dx, dy) < near) return true;
        const float wanted = std::atan2(dx, -dy) * 180 / 3.14159265f;
        float turn = std::fmod(wanted - playerCar().rotation + 540.0f, 360.0f) - 180;
        hold("left", turn < -6);
        hold("right", turn > 6);
        return false;
    }

    void hold(const std::string& key, bool down) {
        bool& held = held_[key];
        if (down == held) return;
        held = down;
        if (down)
            keyDown(key);
        else
            keyUp(key);
    }

    // Drives the route's points in turn (each given as a function, since the camera moves the
    // level every frame) for at most `ms`.
    void drive(const std::vector<std::function<Point()>>& route, double ms) {
        keyDown("up");
        size_t next = 0;
        const double until = engine->now() + ms;
        while (engine->now() < until && next < route.size() && !rules().raceOver) {
            if (steerToward(route[next](), next + 1 == route.size() ? 40 : 120)) ++next;
            engine->step();
        }
        keyUp("up");
    }

    std::map<std::string, bool> held_;
};

TEST_P(RoundTheBlockade, NeverReachesTheFinishLine) {
    const Bypass c = GetParam();
    const auto level = std::filesystem::path(SKIDLINE_TEST_ASSETS) / "levels" /
                       ("level" + std::to_string(c.track) + ".json");
    if (!std::filesystem::exists(level)) GTEST_SKIP() << level << " is not built";

    startRace(c.track);
    const double bestBefore = profile().best[static_cast<size_t>(c.track)];
    ASSERT_TRUE(runUntilPlaying());

    auto blockade = levelObject("objects", "blockade");
    std::vector<std::function<Point()>> route;
    for (Point p : c.route)
        route.push_back([=] { return Point{at(blockade).x + p.x, at(blockade).y + p.y}; });
    const Point startFromBlockade{playerCar().x - blockade->shown->x,
                                  playerCar().y - blockade->shown->y};
    drive(route, 60000);

    EXPECT_EQ(rules().playerFinishCount, 1) << "the car reached the finish line";
    EXPECT_FALSE(rules().raceOver);
    EXPECT_EQ(profile().best[static_cast<size_t>(c.track)], bestBefore);
    // The car really left the start: it was stopped, not stuck on the grid.
    const Point now{playerCar().x - blockade->shown->x, playerCar().y - blockade->shown->y};
    EXPECT_GT(std::hypot(now.x - startFromBlockade.x, now.y - startFromBlockade.y), 300);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, RoundTheBlockade, ::testing::ValuesIn(kBypasses), caseName);

}  // namespace
}  // namespace skidline::race
