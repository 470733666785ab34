// Fixture outlines in the world: split polygons collide like their outlines, bad ones are
// skipped with a console line.

#include "physics_fixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace skidline::engine::physics {
namespace {

constexpr float kTouchTolerance = 0.5f;

class Shapes : public PhysicsFixture {
  protected:
    // A small round car driven straight down from (x, y) by 10 units a frame; where it stops.
    float dropBall(float x, float y, float radius, int frames = 60) {
        auto ball = box("ball", x, y, 2 * radius, 2 * radius);
        FixtureDef round;
        round.shape = ShapeKind::Circle;
        round.radius = radius;
        EXPECT_TRUE(world.addBody(ball, body(BodyType::Dynamic, round)));
        for (int i = 0; i < frames; ++i) {
            ball->y += 10;
            runFrames(1);
        }
        return ball->y;
    }
};

TEST_F(Shapes, ConcaveOutlineStopsACarInsideItsNotch) {
    // A U around (400, 400): 300 wide, 200 high, with a notch 100 wide reaching down to
    // y = 440 (40 below the centre). Its hull would stop the ball at the top edge (y = 300).
    auto u = box("u", 400, 400, 300, 200);
    ASSERT_TRUE(
        world.addBody(u, body(BodyType::Static, polygon({-150, -100, -50, -100, -50, 40, 50, 40, 50,
                                                         -100, 150, -100, 150, 100, -150, 100}))));
    // A ball of radius 20 dropped into the notch rests on its floor: centre at 440 - 20.
    EXPECT_NEAR(dropBall(400, 150, 20), 420, kTouchTolerance);
}

TEST_F(Shapes, ManyCorneredOutlineStopsACarAtItsEdge) {
    // 16 corners on a circle of radius 100 round (400, 400), turned so that one edge lies flat
    // on top, 100 cos(180/16 degrees) = 98.08 above the centre: a ball of radius 20 stops with
    // its centre at 400 - 98.08 - 20.
    std::vector<float> corners;
    for (int i = 0; i < 16; ++i) {
        double angle =
            -3.141592653589793 / 2 + 3.141592653589793 / 16 + 2 * 3.141592653589793 * i / 16;
        corners.push_back(static_cast<float>(100 * std::cos(angle)));
        corners.push_back(static_cast<float>(100 * std::sin(angle)));
    }
    auto ring = box("ring", 400, 400, 200, 200);
    ASSERT_TRUE(world.addBody(ring, body(BodyType::Static, polygon(corners))));
    EXPECT_NEAR(dropBall(400, 150, 20), 281.92f, kTouchTolerance);
}

TEST_F(Shapes, PiecesOfOneSplitFixtureReportAsOne) {
    // A star split into several Box2D pieces: a sensor over its middle touches all of them
    // at once, yet hears of one fixture.
    std::vector<float> corners;
    for (int i = 0; i < 10; ++i) {
        double angle = 3.141592653589793 * i / 5;
        float r = i % 2 == 0 ? 100 : 40;
        corners.push_back(static_cast<float>(r * std::cos(angle)));
        corners.push_back(static_cast<float>(r * std::sin(angle)));
    }
    auto starShape = box("star", 400, 400, 200, 200);
    ASSERT_TRUE(world.addBody(starShape, body(BodyType::Static, polygon(corners))));
    auto probe = box("probe", 400, 400, 150, 150);
    ASSERT_TRUE(world.addBody(probe, body(BodyType::Dynamic, rectangle(), true)));
    recordContactsOf(probe);
    runFrames(2);
    probe->x += 40;  // it still overlaps some pieces but not others
    runFrames(2);
    probe->x += 50;
    runFrames(2);
    probe->x += 60;
    runFrames(2);
    EXPECT_THAT(reports, ::testing::ElementsAre("began probe star"));
    probe->x += 200;
    runFrames(2);
    EXPECT_THAT(reports, ::testing::ElementsAre("began probe star", "ended probe star"));
}

TEST_F(Shapes, RectangleIsTheShownScaledBox) {
    // Shown at 1892 x 80: 1024 x 64 scaled by 1892/1024 across and 1.25 down, like the
    // track-1 blockade; its top face lies 40 above its centre.
    auto bar = box("bar", 400, 400, 1024, 64);
    bar->xScale = 1892.0f / 1024;
    bar->yScale = 1.25f;
    ASSERT_TRUE(world.addBody(bar, body(BodyType::Static, rectangle())));
    EXPECT_NEAR(dropBall(1300, 150, 20), 340, kTouchTolerance);  // 850 right is still over it
}

TEST_F(Shapes, FixturesArePlacedAroundTheCentreWhateverTheAnchor) {
    // Anchored at its top-left corner, the box's centre is 100 right and 50 below (x, y).
    auto block = box("block", 300, 400, 200, 100);
    block->anchorX = 0;
    block->anchorY = 0;
    ASSERT_TRUE(world.addBody(block, body(BodyType::Static, rectangle())));
    EXPECT_NEAR(dropBall(400, 200, 20), 380, kTouchTolerance);
}

struct BadFixture {
    std::string name;
    FixtureDef fixture;
};

class BadFixtures : public PhysicsFixture, public ::testing::WithParamInterface<BadFixture> {};

TEST_P(BadFixtures, AreSkippedWithOneLineEach) {
    auto thing = box("thing", 400, 400, 100, 100);
    BodyDef def;
    def.fixtures = {GetParam().fixture, rectangle()};
    size_t linesBefore = log.lines().size();
    EXPECT_TRUE(world.addBody(thing, def));
    EXPECT_EQ(log.lines().size(), linesBefore + 1);

    auto alone = box("alone", 800, 400, 100, 100);
    def.fixtures = {GetParam().fixture};
    linesBefore = log.lines().size();
    EXPECT_FALSE(world.addBody(alone, def));
    EXPECT_EQ(log.lines().size(), linesBefore + 2);  // the fixture, then the body
    EXPECT_FALSE(world.hasBody(alone.get()));
    runFrames(2);
    EXPECT_EQ(world.bodyCount(), 1u);

    // A static body built again where game code moves it says nothing more. (Two still ones
    // keep its move its own.)
    def.type = BodyType::Static;
    def.fixtures = {GetParam().fixture, rectangle()};
    auto moved = box("moved", 400, 800, 100, 100);
    for (float x : {2000, 3000})
        ASSERT_TRUE(
            world.addBody(box("still", x, 2000, 50, 50), body(BodyType::Static, rectangle())));
    EXPECT_TRUE(world.addBody(moved, def));
    linesBefore = log.lines().size();
    for (int frame = 0; frame < 3; ++frame) {
        moved->x += 50;
        runFrames(1);
    }
    EXPECT_EQ(log.lines().size(), linesBefore);
}

FixtureDef shaped(ShapeKind kind, std::vector<float> vertices, float radius = 0) {
    FixtureDef fixture;
    fixture.shape = kind;
    fixture.vertices = std::move(vertices);
    fixture.radius = radius;
    return fixture;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadFixtures,
    ::testing::Values(BadFixture{"NoCorners", shaped(ShapeKind::Polygon, {})},
                      BadFixture{"TwoCorners", shaped(ShapeKind::Polygon, {0, 0, 10, 10})},
                      BadFixture{"OnALine", shaped(ShapeKind::Polygon, {0, 0, 5, 5, 10, 10})},
                      BadFixture{"OnePointThrice", shaped(ShapeKind::Polygon, {4, 4, 4, 4, 4, 4})},
                      // Far below Box2D's smallest polygon: corners 0.01 units apart.
                      BadFixture{"Speck", shaped(ShapeKind::Polygon, {0, 0, 0.01f, 0, 0, 0.01f})},
                      BadFixture{"NoRadius", shaped(ShapeKind::Circle, {}, 0)}),
    [](const auto& info) { return info.param.name; });

TEST_F(Shapes, EmptyBoxGetsNoBody) {
    auto flat = box("flat", 400, 400, 100, 0);
    EXPECT_FALSE(world.addBody(flat, body(BodyType::Static, rectangle())));
    EXPECT_TRUE(log.contains("flat"));
}

TEST_F(Shapes, RemovedObjectAndSecondBodyAreRefused) {
    auto thing = box("thing", 400, 400, 100, 100);
    ASSERT_TRUE(world.addBody(thing, body(BodyType::Static, rectangle())));
    EXPECT_FALSE(world.addBody(thing, body(BodyType::Static, rectangle())));
    thing->removeSelf();
    runFrames(1);
    EXPECT_FALSE(world.addBody(thing, body(BodyType::Static, rectangle())));
    EXPECT_EQ(world.bodyCount(), 0u);
}

}  // namespace
}  // namespace skidline::engine::physics
