// Cars moved by setting their positions every frame, the way the race drives them.

#include "physics_fixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace skidline::engine::physics {
namespace {

// Box2D lets solids overlap by up to its slop (0.005 m) before pushing; in content units a
// touch of 0.15 (at 30 units a metre) and a little to spare.
constexpr float kTouchTolerance = 0.5f;

class PositionDriving : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

TEST_P(PositionDriving, CarStopsAtAWallAndStaysThere) {
    const float speed = GetParam();  // units a frame
    // Wall from x = 480 to 520; the car's outline reaches 25 units right of its centre, so it
    // comes to rest with its centre at 455.
    auto wall = box("wall", 500, 300, 40, 600);
    ASSERT_TRUE(world.addBody(wall, body(BodyType::Static, rectangle())));
    auto car = playerCar(200, 300);
    car->rotation = 0;

    for (int frame = 0; frame < 40; ++frame) {
        car->x += speed;
        runFrames(1);
        EXPECT_LE(car->x, 455 + kTouchTolerance) << "went into the wall at frame " << frame;
    }
    EXPECT_NEAR(car->x, 455, kTouchTolerance);
    EXPECT_NEAR(car->y, 300, kTouchTolerance);
    EXPECT_NEAR(car->rotation, 0, 0.5f);

    // Left alone it keeps its place exactly: no velocity is left over from the pushing.
    float restX = car->x, restY = car->y, restRotation = car->rotation;
    runFrames(120);
    EXPECT_EQ(car->x, restX);
    EXPECT_EQ(car->y, restY);
    EXPECT_EQ(car->rotation, restRotation);
    EXPECT_EQ(wall->x, 500);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PositionDriving, ::testing::Values(10.0f, 25.0f, 40.0f));

class Driving : public PhysicsFixture {};

class HeadOn : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

TEST_P(HeadOn, TwoDrivenCarsCannotPassThroughEachOther) {
    const float speed = GetParam();
    // Side by side, noses up, driving sideways into each other: the thinnest way (the cars'
    // outlines are 52 wide) and so the one most likely to tunnel.
    auto left = playerCar(200, 300);
    auto right = playerCar(600, 300);
    for (int frame = 0; frame < 40; ++frame) {
        left->x += speed;
        right->x -= speed;
        runFrames(1);
        // Right side of the left car (x + 25) never passes the left side of the right car
        // (x - 27).
        ASSERT_GE(right->x - 27 - (left->x + 25), -kTouchTolerance) << "frame " << frame;
    }
    // They met in the middle and stopped.
    EXPECT_NEAR(left->x + 25, right->x - 27, kTouchTolerance);
    EXPECT_NEAR((left->x + right->x) / 2, 400, 2);
    float leftRest = left->x, rightRest = right->x;
    runFrames(60);
    EXPECT_EQ(left->x, leftRest);
    EXPECT_EQ(right->x, rightRest);
}

INSTANTIATE_TEST_SUITE_P(Speeds, HeadOn, ::testing::Values(10.0f, 25.0f, 40.0f));

TEST_F(Driving, FreeMovesLandExactlyWhereGameCodePutTheCar) {
    auto car = playerCar(200, 300);
    for (int frame = 1; frame <= 30; ++frame) {
        car->x += 12.5f;
        car->y -= 3.25f;
        car->rotation += 7;
        float x = car->x, y = car->y, rotation = car->rotation;
        runFrames(1);
        ASSERT_EQ(car->x, x);
        ASSERT_EQ(car->y, y);
        ASSERT_EQ(car->rotation, rotation);
    }
}

TEST_F(Driving, TurningAndMovingPastAWallStillStopsThere) {
    // The car turns while pushing along the wall; whatever it does, it never ends up inside.
    auto wall = box("wall", 500, 300, 40, 2000);
    ASSERT_TRUE(world.addBody(wall, body(BodyType::Static, rectangle())));
    auto car = playerCar(300, 300);
    for (int frame = 0; frame < 90; ++frame) {
        car->x += 20;
        car->y -= 5;
        car->rotation += 3;
        runFrames(1);
    }
    // The wall's face is at 480 and the car's outline stays within 64 of its centre.
    EXPECT_LT(car->x, 480);
    float radians = car->rotation * 3.14159265f / 180;
    // Its nose, (-1, -63) in the car's own frame, stays left of the wall.
    float noseX = car->x + (-1) * std::cos(radians) - (-63) * std::sin(radians);
    EXPECT_LE(noseX, 480 + kTouchTolerance);
}

TEST_F(Driving, CarNoLongerDrivenTurnsWhenShovedOffCentre) {
    // Driven, a car keeps the heading game code gives it; left alone afterwards it is a free
    // body again, which a blow off its centre turns.
    auto car = playerCar(300, 300);
    for (int frame = 0; frame < 3; ++frame) {
        car->x += 5;
        runFrames(1);
    }
    ASSERT_EQ(car->rotation, 0);
    // A block driven up into the car's tail, right of its centre line (its tail ends at 358).
    auto block = box("block", 335, 420, 30, 30);
    ASSERT_TRUE(world.addBody(block, body(BodyType::Dynamic, rectangle())));
    for (int frame = 0; frame < 20; ++frame) {
        block->y -= 6;
        runFrames(1);
    }
    EXPECT_GT(std::abs(car->rotation), 1);
}

TEST_F(Driving, LongJumpsAreTeleports) {
    // A move farther than one step can carry (the race placing a car at its start) puts the
    // body there at once, even through a wall.
    auto wall = box("wall", 500, 300, 40, 600);
    ASSERT_TRUE(world.addBody(wall, body(BodyType::Static, rectangle())));
    auto car = playerCar(200, 300);
    runFrames(1);
    car->x = 900;
    runFrames(1);
    EXPECT_EQ(car->x, 900);
    car->x -= 30;  // and from there it drives as usual, back towards the wall: no contact yet
    runFrames(1);
    EXPECT_EQ(car->x, 870);
}

TEST_F(Driving, HeadingWrappedRoundByGameCodeStaysTheBodysHeading) {
    // Two full turns in steps of 10 degrees, wrapped into 0..360 the way the car's steering
    // does, end facing up again; then straight up into a wall whose lower face is at 200.
    auto wall = box("wall", 300, 180, 600, 40);
    ASSERT_TRUE(world.addBody(wall, body(BodyType::Static, rectangle())));
    auto car = playerCar(300, 600);
    car->rotation = 350;
    for (int frame = 0; frame < 73; ++frame) {
        car->rotation += 10;
        if (car->rotation > 360) car->rotation -= 360;
        runFrames(1);
    }
    ASSERT_EQ(car->rotation, 360);
    for (int frame = 0; frame < 40; ++frame) {
        car->y -= 20;
        runFrames(1);
    }
    // Nose first: the nose is 63 ahead of the centre.
    EXPECT_NEAR(car->y, 200 + 63, kTouchTolerance);
    EXPECT_EQ(car->rotation, 360);
}

TEST_F(Driving, ParkedCarAsleepWakesWhenDrivenAgain) {
    auto road = box("road", 300, 100, 300, 100);
    ASSERT_TRUE(world.addBody(road, body(BodyType::Static, rectangle(), true)));
    auto car = playerCar(300, 400);
    recordContactsOf(car);
    runFrames(120);  // long enough for the physics engine to put it to sleep
    // Its nose (63 ahead) passes the road's lower edge at 150 once the car is above 213,
    // in the 19th frame.
    for (int frame = 1; frame <= 25; ++frame) {
        car->y -= 10;
        runFrames(1);
        EXPECT_EQ(reports.size(), frame < 19 ? 0u : 1u) << "frame " << frame;
    }
    EXPECT_THAT(reports, ::testing::ElementsAre("began player road"));
}

TEST_F(Driving, GravityMovesFreeBodiesAndTheirObjects) {
    // Content units per second squared. Box2D integrates velocity first, then position, so
    // after n steps of dt a body starting at rest has fallen g dt^2 n (n + 1) / 2: 305 after
    // one second at 600.
    world.setGravity(0, 600);
    auto ball = box("ball", 300, 100, 20, 20);
    FixtureDef round;
    round.shape = ShapeKind::Circle;
    round.radius = 10;
    ASSERT_TRUE(world.addBody(ball, body(BodyType::Dynamic, round)));
    runFrames(60);
    EXPECT_NEAR(ball->y - 100, 305, 0.5f);
    EXPECT_EQ(ball->x, 300);
}

TEST_F(Driving, DampingAndGravityDoNotShortenMovesByPosition) {
    world.setGravity(0, 600);
    auto car = box("car", 200, 300, 64, 128);
    BodyDef def = body(BodyType::Dynamic, rectangle());
    def.linearDamping = 2;
    def.angularDamping = 3;
    ASSERT_TRUE(world.addBody(car, def));
    for (int frame = 1; frame <= 30; ++frame) {
        car->x += 20;
        car->rotation += 5;
        runFrames(1);
        ASSERT_NEAR(car->x, 200 + 20 * frame, 0.01f);
        ASSERT_NEAR(car->y, 300, 0.01f);
        ASSERT_NEAR(car->rotation, 5 * frame, 0.01f);
    }
}

TEST_F(Driving, SameRunSameResult) {
    auto run = [](Driving& t) {
        auto wall = t.box("wall", 500, 300, 40, 600);
        EXPECT_TRUE(t.world.addBody(wall, body(BodyType::Static, rectangle())));
        auto a = t.playerCar(200, 280);
        auto b = t.playerCar(350, 330);
        for (int frame = 0; frame < 60; ++frame) {
            a->x += 15;
            a->rotation += 2;
            b->x += 9;
            b->y -= 1;
            t.runFrames(1);
        }
        return std::vector<float>{a->x, a->y, a->rotation, b->x, b->y, b->rotation};
    };
    std::vector<float> first = run(*this);
    // A second engine and world, built the same way.
    struct Again : Driving {
        void TestBody() override {}
    } again;
    EXPECT_EQ(run(again), first);
}

}  // namespace
}  // namespace skidline::engine::physics
