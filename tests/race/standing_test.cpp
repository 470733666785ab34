// What the race tells the player of where they are, through the harness on every track: the
// lap and the position over a whole race, the position swapping as the player drives past a
// leading opponent, the arrow back to the road from far out in the grass, "wrong way!" after a
// U-turn, the map and the opponent's marker.

#include "race/guide_marks.h"
#include "race_fixture.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace skidline::race {
namespace {

using engine::harness::Json;

class StandingTest : public RaceFixture, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override { RaceFixture::SetUp(); }
    void start(int car = 1) {
        startRace(GetParam(), 1, car);
        ASSERT_TRUE(runUntilPlaying());
    }
    Json raceDump() { return harness->dump("now")["race"]; }
    Point place(const engine::DisplayObject& shown) { return {shown.x, shown.y}; }
};

// Over a whole autopiloted race the lap text changes exactly in the frames in which a crossing
// is counted, and after the completion lap and position stay as they were.
TEST_P(StandingTest, TheLapChangesExactlyAtTheCountedCrossings) {
    start();
    Json section = raceDump();
    EXPECT_EQ(section["lap"], 1);
    EXPECT_EQ(section["minimap"], true);
    EXPECT_TRUE(showsText("lap 1/2"));
    EXPECT_TRUE(showsText("1st") || showsText("2nd"));
    harness->runStep({{"autopilot", true}});
    int count = rules().playerFinishCount;
    ASSERT_TRUE(runUntil(
        [&] {
            if (rules().playerFinishCount != count) {
                count = rules().playerFinishCount;
                if (count == 2) {
                    EXPECT_EQ(race()->lapHud().lap(), 2);
                    EXPECT_TRUE(showsText("lap 2/2"));
                    EXPECT_FALSE(showsText("lap 1/2"));
                }
            } else if (!rules().raceOver) {
                EXPECT_EQ(race()->lapHud().lap(), std::min(count, 2));
            }
            return rules().raceOver;
        },
        400000));
    EXPECT_EQ(count, 3);
    section = raceDump();
    EXPECT_EQ(section["lap"], 2);
    const int position = section["position"];
    EXPECT_EQ(position, rules().enemyFinished ? 2 : 1);
    runFor(3000);
    EXPECT_EQ(raceDump()["lap"], 2) << "as it was at the completion";
    EXPECT_EQ(raceDump()["position"], position);
    EXPECT_TRUE(showsText("lap 2/2"));
    EXPECT_TRUE(showsText(position == 1 ? "1st" : "2nd"));
}

// The opponent leads away while the player waits; the fastest car then drives past it, and
// the position swaps in the frame in which its progress passes the opponent's, beside it.
TEST_P(StandingTest, ThePositionSwapsWhenTheOpponentIsOvertaken) {
    start(11);
    runFor(3000);
    EXPECT_EQ(raceDump()["position"], 2);
    EXPECT_TRUE(showsText("2nd"));
    harness->runStep({{"autopilot", true}});
    ASSERT_TRUE(runUntil([&] { return race()->lapHud().position() == 1; }, 240000))
        << "never overtook";
    const RaceProgress& progress = race()->progress();
    EXPECT_LT(std::hypot(playerCar().x - enemyCar().x, playerCar().y - enemyCar().y), 400)
        << "overtaken where the opponent is";
    EXPECT_LT(progress.player().driven() - progress.enemy().driven(), 400);
    runFrames(1);
    EXPECT_TRUE(showsText("1st"));
    EXPECT_FALSE(showsText("2nd"));
}

// Far out in the grass for more than 2 s, an arrow points back to the nearest point of the
// loop; it goes once the car is back on the road.
TEST_P(StandingTest, TheWayBackPointsToTheLoopFromFarOutInTheGrass) {
    start();
    // A place 700 units to the side of the loop, far from every road piece.
    const WaypointLoop loop = loopNow();
    std::optional<Point> grass;
    for (double along = 0; along < loop.length() && !grass; along += 200) {
        for (double side : {-1.0, 1.0}) {
            const Point on = onLoop(along), direction = loop.directionAt(along);
            const Point at{on.x - direction.y * 700 * side, on.y + direction.x * 700 * side};
            const Point relative{at.x - loop.origin().x, at.y - loop.origin().y};
            if (distanceToRoad(*game->myLevel, at) > 500 &&
                std::abs(loop.signedGap(loop.nearest(relative).along, along)) < 100) {
                grass = at;
                break;
            }
        }
    }
    ASSERT_TRUE(grass) << "no grass far from the road";
    playerCar().x = static_cast<float>(grass->x);
    playerCar().y = static_cast<float>(grass->y);
    runFor(1500);
    ASSERT_FALSE(rules().playerOnRoad);
    EXPECT_TRUE(raceDump()["wayBack"].is_null()) << "not before 2 s";
    runFor(1000);
    const Json wayBack = raceDump()["wayBack"];
    ASSERT_TRUE(wayBack.is_number()) << "shown after 2 s off the road";

    const WaypointLoop now = loopNow();
    const Point car = place(playerCar());
    const Point nearest = now.nearest({car.x - now.origin().x, car.y - now.origin().y}).at;
    const double towards =
        std::atan2(nearest.y + now.origin().y - car.y, nearest.x + now.origin().x - car.x) * 180 /
        std::numbers::pi;
    double off = std::fmod(std::abs(wayBack.get<double>() - towards), 360.0);
    off = std::min(off, 360 - off);
    EXPECT_LT(off, 15) << "points " << wayBack << ", the loop lies at " << towards;

    jumpPlayerTo(levelObject("path", "p1"));
    runFrames(3);
    ASSERT_TRUE(rules().playerOnRoad);
    EXPECT_TRUE(raceDump()["wayBack"].is_null()) << "gone on the road";
}

// Turned round and driven back along the loop, "wrong way!" shows after more than 2 s, and
// goes once the car drives the right way again.
TEST_P(StandingTest, WrongWayShowsAfterTwoSecondsAgainstTheLoop) {
    start();
    harness->runStep({{"autopilot", true}});
    runFor(6000);
    harness->runStep({{"autopilot", false}});
    // The U-turn, then back along the road at 300 units a second (5 a frame).
    playerCar().rotation = std::fmod(playerCar().rotation + 180, 360.0f);
    jumpAlongLoop(-450, 5);
    EXPECT_FALSE(showsText("wrong way!")) << "not after 1.5 s";
    jumpAlongLoop(-200, 5);
    EXPECT_TRUE(showsText("wrong way!")) << "after more than 2 s";
    EXPECT_EQ(raceDump()["wrongWay"], true);
    jumpAlongLoop(50, 5);
    EXPECT_FALSE(showsText("wrong way!")) << "the right way again";
}

// The opponent's marker shows only while the opponent is off the screen.
TEST_P(StandingTest, TheOpponentsMarkerShowsWhileItIsOffScreen) {
    start();
    EXPECT_EQ(raceDump()["enemyMarker"], false) << "side by side at the start";
    ASSERT_TRUE(runUntil(
        [this] {
            const app::ScreenMetrics& m = game->particles;
            return enemyCar().x > m.screenRight + 100 || enemyCar().x < m.screenLeft - 100 ||
                   enemyCar().y > m.screenBottom + 100 || enemyCar().y < m.screenTop - 100;
        },
        20000));
    EXPECT_EQ(raceDump()["enemyMarker"], true);
}

// At 16:9 and at 4:3 the lap and position texts, the map and the controls all stand apart: no
// glyph of one line of text covers a glyph of another, a control's picture or the map, and the
// map covers no control.
class StandingLayoutTest : public RaceFixture,
                           public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StandingLayoutTest, TextsMapAndControlsNeverOverlap) {
    const auto [width, height] = GetParam();
    beforeStartUp = [width, height](app::Game& g) {
        g.engine.stage().setWindowSize(width, height);
    };
    relaunch();
    startRace(1);
    ASSERT_TRUE(runUntilPlaying());
    runFor(3000);  // the countdown has gone
    ASSERT_TRUE(showsText("lap 1/2"));
    struct Box {
        float left, top, right, bottom;
        bool overlaps(const Box& o) const {
            return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
        }
    };
    auto boxOf = [](const engine::DisplayObject& shown) {
        float x = 0, y = 0;
        shown.contentPosition(x, y);
        const float w = shown.contentWidth() / 2, h = shown.contentHeight() / 2;
        return Box{x - w, y - h, x + w, y + h};
    };
    // The glyphs on screen, by the line they stand on.
    std::vector<std::pair<float, Box>> glyphs;
    std::function<void(const engine::DisplayObject&)> visit = [&](const engine::DisplayObject& o) {
        if (!o.isVisible || o.removed()) return;
        if (o.kind() == engine::ObjectKind::Group)
            for (const auto& child : static_cast<const engine::Group&>(o).children()) visit(*child);
        const auto* image = dynamic_cast<const engine::Image*>(&o);
        if (image && image->texture() &&
            image->texture()->path().find("chars/") != std::string::npos)
            glyphs.push_back({image->y, boxOf(*image)});
    };
    visit(engine->stage().root());
    ASSERT_GT(glyphs.size(), 20u);
    std::vector<Box> pictures;
    for (const auto& child : race()->view()->children())
        if (child->name == "acc.png" || child->name == "reverse.png" ||
            child->name == "arrow.png" || child->name == "pause.png")
            pictures.push_back(boxOf(*child));
    ASSERT_EQ(pictures.size(), 5u);
    const engine::DisplayObject& mapPicture = race()->minimap()->picture();
    const Box map{mapPicture.x, mapPicture.y, mapPicture.x + mapPicture.contentWidth(),
                  mapPicture.y + mapPicture.contentHeight()};
    for (const Box& picture : pictures) EXPECT_FALSE(map.overlaps(picture));
    for (const auto& [line, glyph] : glyphs) {
        EXPECT_FALSE(glyph.overlaps(map)) << "a glyph on line " << line << " covers the map";
        for (const Box& picture : pictures)
            EXPECT_FALSE(glyph.overlaps(picture)) << "a glyph on line " << line;
        for (const auto& [otherLine, other] : glyphs) {
            EXPECT_TRUE(otherLine == line || !glyph.overlaps(other)) << line << " " << otherLine;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StandingLayoutTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

INSTANTIATE_TEST_SUITE_P(EveryTrack, StandingTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "track" + std::to_string(info.param); });

}  // namespace
}  // namespace skidline::race
