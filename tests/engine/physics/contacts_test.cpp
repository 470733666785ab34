// Who touches whom, sensors, and contact reports around removal.

#include "physics_fixture.h"

#include <gmock/gmock.h>

#include <map>

namespace skidline::engine::physics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The race's bodies by their collision filters: the player's car has none of its own; the
// opponent, waypoint, road and obstacle filters are the level's.
enum class Role { Player, Opponent, Waypoint, Road, Obstacle };

BodyDef bodyFor(Role role) {
    auto filtered = [](std::uint16_t category, std::uint16_t mask) {
        FixtureDef fixture;
        fixture.filter = Filter{category, mask, 0};
        return fixture;
    };
    BodyDef def;
    switch (role) {
        case Role::Player:
            def.fixtures = {FixtureDef{}};
            break;
        case Role::Opponent:
            def.fixtures = {filtered(2, 29)};
            break;
        case Role::Waypoint:
            def.fixtures = {filtered(16, 2)};
            def.isSensor = true;
            break;
        case Role::Road:
            def.type = BodyType::Static;
            def.fixtures = {filtered(4, 1 | 2)};
            def.isSensor = true;
            break;
        case Role::Obstacle:
            def.type = BodyType::Static;
            def.fixtures = {filtered(8, 1 | 2)};
            break;
    }
    return def;
}

std::string nameOf(Role role) {
    switch (role) {
        case Role::Player:
            return "Player";
        case Role::Opponent:
            return "Opponent";
        case Role::Waypoint:
            return "Waypoint";
        case Role::Road:
            return "Road";
        case Role::Obstacle:
            return "Obstacle";
    }
    return "Body";
}

struct TouchCase {
    Role a, b;
    bool touches;
};

class FilterTable : public PhysicsFixture, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(FilterTable, OverlappingBodiesReportExactlyWhenTheirFiltersAgree) {
    const TouchCase& c = GetParam();
    auto a = box("a", 400, 300, 100, 100);
    auto b = box("b", 420, 310, 100, 100);
    ASSERT_TRUE(world.addBody(a, bodyFor(c.a)));
    ASSERT_TRUE(world.addBody(b, bodyFor(c.b)));
    recordContactsOf(a);
    runFrames(2);
    if (c.touches)
        EXPECT_THAT(reports, ElementsAre("began a b"));
    else
        EXPECT_THAT(reports, IsEmpty());
}

// Expected values from the collision rule (each mask holds a bit of the other's category)
// applied by hand to the level's filters; two static bodies never touch.
INSTANTIATE_TEST_SUITE_P(RaceBodies, FilterTable,
                         ::testing::Values(TouchCase{Role::Player, Role::Opponent, true},
                                           TouchCase{Role::Player, Role::Waypoint, false},
                                           TouchCase{Role::Player, Role::Road, true},
                                           TouchCase{Role::Player, Role::Obstacle, true},
                                           TouchCase{Role::Opponent, Role::Waypoint, true},
                                           TouchCase{Role::Opponent, Role::Road, true},
                                           TouchCase{Role::Opponent, Role::Obstacle, true},
                                           TouchCase{Role::Waypoint, Role::Waypoint, false},
                                           TouchCase{Role::Waypoint, Role::Road, false},
                                           TouchCase{Role::Waypoint, Role::Obstacle, false},
                                           TouchCase{Role::Road, Role::Obstacle, false}),
                         [](const auto& info) {
                             return nameOf(info.param.a) + "With" + nameOf(info.param.b);
                         });

class Contacts : public PhysicsFixture {};

TEST_F(Contacts, SensorReportsBeginAndEndAndNeverPushes) {
    auto road = box("road", 600, 300, 200, 400);
    ASSERT_TRUE(world.addBody(road, bodyFor(Role::Road)));
    auto car = playerCar(300, 300);
    recordContactsOf(car);

    // Straight across the road piece (500..700) at 10 units a frame; the car's outline spans
    // x - 27 .. x + 25, so it overlaps while 475 < x < 727.
    std::vector<std::pair<int, std::string>> seen;
    for (int frame = 1; frame <= 60; ++frame) {
        float x = 300 + 10.0f * frame;
        car->x = x;
        runFrames(1);
        EXPECT_EQ(car->x, x) << "pushed at frame " << frame;
        EXPECT_EQ(car->y, 300);
        for (auto& r : reports) seen.push_back({frame, r});
        reports.clear();
    }
    // The car overlaps from x = 480 (frame 18) until it passes 727 (x = 730, frame 43).
    using Seen = std::pair<int, std::string>;
    EXPECT_THAT(seen, ElementsAre(Seen{18, "began player road"}, Seen{43, "ended player road"}));
}

// Sensors on either side, with no filters: a box driven across another (each 100 x 100 and
// 200 x 200) reports while their shapes overlap and is never pushed, whichever of the two is
// the sensor and whether the one standing is static, or dynamic and asleep by then.
struct SensorPairCase {
    const char* name;
    bool moverIsSensor;
    BodyType standingType;
    bool standingIsSensor;
};

class SensorPairs : public PhysicsFixture, public ::testing::WithParamInterface<SensorPairCase> {};

TEST_P(SensorPairs, ReportWhileTheShapesOverlap) {
    const SensorPairCase& c = GetParam();
    auto standing = box("standing", 600, 300, 200, 200);
    ASSERT_TRUE(world.addBody(standing, body(c.standingType, rectangle(), c.standingIsSensor)));
    auto mover = box("mover", 305, 300, 100, 100);
    ASSERT_TRUE(world.addBody(mover, body(BodyType::Dynamic, rectangle(), c.moverIsSensor)));
    recordContactsOf(mover);
    runFrames(40);  // long enough for a body left alone to fall asleep
    ASSERT_THAT(reports, IsEmpty());

    // They overlap while 450 < x < 750 (each shape is a hair larger than its box).
    std::vector<std::pair<int, std::string>> seen;
    for (int frame = 1; frame <= 50; ++frame) {
        const float x = 305 + 10.0f * frame;
        mover->x = x;
        runFrames(1);
        EXPECT_EQ(mover->x, x) << "pushed at frame " << frame;
        EXPECT_EQ(standing->x, 600) << "pushed at frame " << frame;
        for (auto& r : reports) seen.push_back({frame, r});
        reports.clear();
    }
    using Seen = std::pair<int, std::string>;
    EXPECT_THAT(seen,
                ElementsAre(Seen{15, "began mover standing"}, Seen{45, "ended mover standing"}));
}

INSTANTIATE_TEST_SUITE_P(
    Sides, SensorPairs,
    ::testing::Values(SensorPairCase{"SensorAcrossStatic", true, BodyType::Static, false},
                      SensorPairCase{"SensorAcrossStaticSensor", true, BodyType::Static, true},
                      SensorPairCase{"SolidAcrossSleepingSensor", false, BodyType::Dynamic, true},
                      SensorPairCase{"SensorAcrossSleepingSolid", true, BodyType::Dynamic, false},
                      SensorPairCase{"SensorAcrossSleepingSensor", true, BodyType::Dynamic, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A body of sensors alone that fell asleep stands aside from the physics steps until game code
// moves it: what it touches goes on touching meanwhile, and moved, it reports from its new place.
TEST_F(Contacts, SleepingSensorGoesOnTouchingUntilMovedOff) {
    auto pad = box("pad", 300, 300, 200, 200);
    ASSERT_TRUE(world.addBody(pad, body(BodyType::Static, rectangle(), true)));
    auto marker = box("marker", 320, 300, 50, 50);
    ASSERT_TRUE(world.addBody(marker, body(BodyType::Dynamic, rectangle(), true)));
    recordContactsOf(marker);
    runFrames(1);
    EXPECT_THAT(reports, ElementsAre("began marker pad"));
    reports.clear();
    runFrames(90);  // long asleep
    EXPECT_THAT(reports, IsEmpty());
    EXPECT_EQ(marker->x, 320);

    marker->x = 700;
    runFrames(1);
    EXPECT_THAT(reports, ElementsAre("ended marker pad"));
    EXPECT_EQ(marker->x, 700);
    reports.clear();
    runFrames(90);
    marker->x = 350;
    runFrames(1);
    EXPECT_THAT(reports, ElementsAre("began marker pad"));
    EXPECT_EQ(marker->x, 350);
}

TEST_F(Contacts, BothObjectsAndTheWorldHearOfOneContact) {
    auto road = box("road", 300, 300, 200, 200);
    ASSERT_TRUE(world.addBody(road, bodyFor(Role::Road)));
    auto car = playerCar(300, 300);
    recordContactsOf(car);
    recordContactsOf(road);
    subscriptions += world.onAnyContact(
        [this](const Contact& c) { reports.push_back("world: " + describe(c)); });
    runFrames(1);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_THAT(std::vector(reports.begin(), reports.begin() + 2),
                ::testing::UnorderedElementsAre("began player road", "began road player"));
    EXPECT_THAT(reports[2],
                ::testing::AnyOf("world: began player road", "world: began road player"));
}

// A static body that game code moves or turns by itself, while the parked player's car (its
// outline spans x 273..325, y 237..358) waits: it touches from its new place on, and a
// contact that holds through the move neither ends nor begins again.
struct StaticMoveCase {
    const char* name;
    float x, width, height;       // the road piece, at y = 300
    float movedX, turnedDegrees;  // where game code puts it
    std::vector<std::string> reports;
};

class StaticMoved : public PhysicsFixture, public ::testing::WithParamInterface<StaticMoveCase> {};

TEST_P(StaticMoved, TouchesFromItsNewPlace) {
    const StaticMoveCase& c = GetParam();
    auto road = box("road", c.x, 300, c.width, c.height);
    ASSERT_TRUE(world.addBody(road, bodyFor(Role::Road)));
    // Most of the level stays put, so the road piece moves on its own.
    for (float x : {2000, 3000})
        ASSERT_TRUE(world.addBody(box("rock", x, 2000, 50, 50), bodyFor(Role::Obstacle)));
    auto car = playerCar(300, 300);
    runFrames(1);
    recordContactsOf(car);
    road->x = c.movedX;
    road->rotation = c.turnedDegrees;
    runFrames(2);
    EXPECT_THAT(reports, ::testing::ElementsAreArray(c.reports));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, StaticMoved,
    ::testing::Values(StaticMoveCase{"NudgedStillUnder", 300, 200, 400, 330, 0, {}},
                      StaticMoveCase{"MovedAway", 300, 200, 400, 700, 0, {"ended player road"}},
                      StaticMoveCase{"MovedOnto", 700, 200, 400, 300, 0, {"began player road"}},
                      // 400 x 200 across the car once turned.
                      StaticMoveCase{"TurnedStillUnder", 300, 200, 400, 300, 90, {}},
                      // x 400..440 beside the car; turned, x 220..620 and y 280..320.
                      StaticMoveCase{"TurnedOnto", 420, 40, 400, 420, 90, {"began player road"}}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Removal { RemoveBody, RemoveObject };

class RemovalWhileTouching : public PhysicsFixture,
                             public ::testing::WithParamInterface<Removal> {};

TEST_P(RemovalWhileTouching, PartnerGetsAnEndReport) {
    auto blockade = box("blockade", 300, 300, 400, 60);
    ASSERT_TRUE(world.addBody(blockade, body(BodyType::Static, rectangle(), true)));
    auto car = playerCar(300, 330);
    recordContactsOf(car);
    runFrames(1);
    ASSERT_THAT(reports, ElementsAre("began player blockade"));
    reports.clear();

    if (GetParam() == Removal::RemoveBody)
        world.removeBody(blockade.get());
    else
        blockade->removeSelf();
    runFrames(1);
    EXPECT_THAT(reports, ElementsAre("ended player blockade"));
    EXPECT_FALSE(world.hasBody(blockade.get()));
    EXPECT_EQ(world.bodyCount(), 1u);
    if (GetParam() == Removal::RemoveBody) {
        EXPECT_FALSE(blockade->removed());  // it stays shown
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, RemovalWhileTouching,
                         ::testing::Values(Removal::RemoveBody, Removal::RemoveObject),
                         [](const auto& info) {
                             return info.param == Removal::RemoveBody ? "RemoveBody"
                                                                      : "RemoveObject";
                         });

TEST_F(Contacts, ObjectDestroyedWhileTouchingLosesItsBodyQuietly) {
    auto car = playerCar(300, 300);
    recordContactsOf(car);
    {
        auto road = box("road", 300, 300, 200, 200);
        ASSERT_TRUE(world.addBody(road, bodyFor(Role::Road)));
        runFrames(1);
        road->removeSelf();  // the stage held the only other reference
    }
    runFrames(1);
    // Nothing is left to name as the other side, so no end report; the car goes on.
    EXPECT_THAT(reports, ElementsAre("began player road"));
    EXPECT_EQ(world.bodyCount(), 1u);
}

TEST_F(Contacts, ObjectWithBodiesInTwoWorldsLosesBothWhenRemoved) {
    World other{log};
    auto rock = box("rock", 300, 300, 50, 50);
    auto kept = box("kept", 900, 300, 50, 50);
    for (World* each : {&world, &other}) {
        ASSERT_TRUE(each->addBody(rock, bodyFor(Role::Obstacle)));
        ASSERT_TRUE(each->addBody(kept, bodyFor(Role::Obstacle)));
    }
    runFrames(1);
    other.step();
    rock->removeSelf();
    runFrames(1);
    other.step();
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_EQ(other.bodyCount(), 1u);
    EXPECT_TRUE(other.hasBody(kept.get()));
}

TEST_F(Contacts, HandlersMayRemoveBodiesAndObjectsDuringDelivery) {
    auto car = playerCar(300, 300);
    std::vector<std::shared_ptr<Rect>> pieces;
    for (int i = 0; i < 4; ++i) {
        pieces.push_back(box(fmt::format("piece{}", i), 290 + 5.0f * i, 300, 100, 100));
        ASSERT_TRUE(world.addBody(pieces.back(), bodyFor(Role::Road)));
    }
    std::map<std::string, int> open;  // began minus ended, per partner
    subscriptions += world.onContact(car, [&](const Contact& c) {
        open[c.other->name] += c.phase == ContactPhase::Began ? 1 : -1;
        if (c.phase != ContactPhase::Began) return;
        if (c.other->name == "piece0") world.removeBody(c.other);
        if (c.other->name == "piece1") c.other->removeSelf();
        if (c.other->name == "piece2") world.removeBody(car.get());
    });
    runFrames(3);
    // Every begin was matched by an end: piece0 and piece1 lost their bodies, and then the
    // car lost its own while touching piece3 too. Destroying objects in handlers is safe.
    for (auto& [name, count] : open) EXPECT_EQ(count, 0) << name;
    EXPECT_EQ(open.size(), 4u);
    EXPECT_FALSE(world.hasBody(car.get()));
    pieces.clear();
    runFrames(2);
    EXPECT_EQ(world.bodyCount(), 2u);  // piece2 and piece3 stay in the stage with bodies
}

TEST_F(Contacts, StoppedWorldNeitherStepsNorReports) {
    auto road = box("road", 300, 300, 200, 200);
    ASSERT_TRUE(world.addBody(road, bodyFor(Role::Road)));
    auto car = playerCar(300, 300);
    recordContactsOf(car);
    world.stop();
    runFrames(5);
    EXPECT_THAT(reports, IsEmpty());
    world.start();
    runFrames(1);
    EXPECT_THAT(reports, ElementsAre("began player road"));
}

}  // namespace
}  // namespace skidline::engine::physics
