// The race's camera: every object of the level moved by the same offset each frame.

#include "physics_fixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace skidline::engine::physics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CameraShift : public PhysicsFixture {
  protected:
    CameraShift() {
        // Names in alphabetical order: which side Box2D calls first is not ours to say.
        subscriptions += world.onAnyContact([this](const Contact& c) {
            std::string a = c.self->name, b = c.other->name;
            if (b < a) std::swap(a, b);
            reports.push_back(
                fmt::format("{} {} {}", c.phase == ContactPhase::Began ? "began" : "ended", a, b));
        });
    }

    std::shared_ptr<Rect> add(const std::string& name, float x, float y, float w, float h,
                              const BodyDef& def) {
        auto object = box(name, x, y, w, h);
        EXPECT_TRUE(world.addBody(object, def));
        level.push_back(object);
        return object;
    }

    // A level spread far from the origin (where float positions round the most): road
    // sensors in a grid, solid obstacles, waypoint sensors, the two cars.
    void buildLevel() {
        BodyDef road = body(BodyType::Static, rectangle(Filter{4, 3, 0}), true);
        BodyDef obstacle = body(BodyType::Static, rectangle(Filter{8, 3, 0}));
        BodyDef waypoint = body(BodyType::Dynamic, rectangle(Filter{16, 2, 0}), true);
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                add("road", -3000 + 900.0f * column, -3000 + 900.0f * row, 300, 900, road);
        for (int i = 0; i < 10; ++i) add("rock", 5000 - 700.0f * i, 4000, 120, 99, obstacle);
        for (int i = 0; i < 5; ++i) add("p", -4000 + 1500.0f * i, 6000, 256, 256, waypoint);
        player = playerCar(600, 600);  // on the road piece at (600, 600)
        level.push_back(player);
        enemy = box("enemy", 1300, 50, 64, 128);
        BodyDef car =
            body(BodyType::Dynamic,
                 polygon({-1, -64, 17, -59, 28, -43, 26, 46, 2, 56, -25, 47, -31, -43, -20, -59}));
        car.fixtures[0].filter = Filter{2, 29, 0};
        ASSERT_TRUE(world.addBody(enemy, car));
        level.push_back(enemy);
    }

    void shiftAll(float dx, float dy) {
        for (auto& object : level) {
            object->x += dx;
            object->y += dy;
        }
    }

    std::vector<ObjectPtr> level;
    ObjectPtr player, enemy;
};

TEST_F(CameraShift, ShiftingEverythingKeepsContactsAndPlaces) {
    buildLevel();
    runFrames(1);
    ASSERT_THAT(reports, ElementsAre("began player road"));
    reports.clear();

    // The same float additions applied to copies give where every object must be.
    std::vector<std::pair<float, float>> expected;
    for (auto& object : level) expected.push_back({object->x, object->y});
    for (int frame = 0; frame < 600; ++frame) {
        // A wandering camera, like one following a car round the track.
        float dx = -7.3f + 5 * std::sin(frame * 0.05f);
        float dy = 3.1f + 4 * std::cos(frame * 0.031f);
        shiftAll(dx, dy);
        for (auto& [x, y] : expected) {
            x += dx;
            y += dy;
        }
        runFrames(1);
    }
    EXPECT_THAT(reports, IsEmpty());
    for (size_t i = 0; i < level.size(); ++i) {
        EXPECT_EQ(level[i]->x, expected[i].first) << i;
        EXPECT_EQ(level[i]->y, expected[i].second) << i;
        EXPECT_EQ(level[i]->rotation, 0) << i;
    }
}

TEST_F(CameraShift, CarDrivenUnderAFollowingCameraStopsAtTheWall) {
    // The race's frame: the car drives up the screen, then the camera moves the car back to
    // the screen centre and everything else with it.
    const float centreX = 640, centreY = 360;
    auto wall = add("wall", 640, -1500, 600, 40, body(BodyType::Static, rectangle()));
    for (int i = 0; i < 4; ++i)
        add("road", 640, -250.0f - 400 * i, 300, 200, body(BodyType::Static, rectangle(), true));
    player = playerCar(centreX, centreY);
    level.push_back(player);

    for (int frame = 0; frame < 120; ++frame) {
        player->y -= 25;
        float dx = player->x - centreX, dy = player->y - centreY;
        if (dx != 0 || dy != 0) shiftAll(-dx, -dy);
        runFrames(1);
    }
    // Stopped with its nose (63 above its centre) on the wall's lower face (20 below the
    // wall's centre), still facing up: the wall is 83 above the car, which the camera keeps
    // at the centre.
    EXPECT_NEAR(player->y - wall->y, 83, 0.5f);
    EXPECT_EQ(player->rotation, 0);
    EXPECT_NEAR(player->x, centreX, 0.5f);
    // Each road piece it crossed was entered and left once, in order; the last one reaches
    // under the wall, so the car is still on it, touching the wall without a flicker.
    EXPECT_THAT(reports, ElementsAre("began player road", "ended player road", "began player road",
                                     "ended player road", "began player road", "ended player road",
                                     "began player road", "began player wall"));
}

// Whether the gate is the first static body of the world or the last: the world checks the
// others against one that followed the last shift, at first the first one.
class GateMovedUnderTheCamera : public CameraShift, public ::testing::WithParamInterface<bool> {};

TEST_P(GateMovedUnderTheCamera, MovesItsBody) {
    const bool isFirst = GetParam();
    ObjectPtr gate;
    if (isFirst) gate = add("gate", 900, 600, 40, 300, body(BodyType::Static, rectangle()));
    buildLevel();
    if (!isFirst) gate = add("gate", 900, 600, 40, 300, body(BodyType::Static, rectangle()));
    runFrames(1);
    reports.clear();
    // The camera shifts everything; game code also slides the gate towards the parked car
    // (whose right side is 25 right of its centre, at 625).
    for (int frame = 0; frame < 20; ++frame) {
        shiftAll(-4, 2);
        gate->x -= 15;
        runFrames(1);
    }
    EXPECT_THAT(reports, ElementsAre("began gate player"));
}

INSTANTIATE_TEST_SUITE_P(Order, GateMovedUnderTheCamera, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AddedFirst" : "AddedLast"; });

TEST_F(CameraShift, ObjectsGoneUnderTheCameraLoseTheirBodies) {
    buildLevel();
    // A rock only the level list holds, so dropping it destroys it.
    auto loose = Rect::make(120, 99);
    loose->name = "loose";
    loose->x = 1000;
    loose->y = 4000;
    ASSERT_TRUE(world.addBody(loose, body(BodyType::Static, rectangle(Filter{8, 3, 0}))));
    level.push_back(loose);
    loose.reset();
    const size_t bodies = world.bodyCount();
    runFrames(1);
    ASSERT_THAT(reports, ElementsAre("began player road"));
    reports.clear();

    ObjectPtr first = level[0];      // the first static body of the world
    ObjectPtr underCar = level[36];  // the road piece at (600, 600)
    for (int frame = 0; frame < 30; ++frame) {
        shiftAll(-5, 3);
        if (frame == 10) {
            first->removeSelf();
            underCar->removeSelf();
            level.pop_back();  // the loose rock
            std::erase(level, first);
            std::erase(level, underCar);
        }
        runFrames(1);
    }
    EXPECT_THAT(reports, ElementsAre("ended player road"));
    EXPECT_EQ(world.bodyCount(), bodies - 3);
    EXPECT_FALSE(world.hasBody(first.get()));
    EXPECT_FALSE(world.hasBody(underCar.get()));
    // The rest still follows: the camera slides the level up under the car, which meets
    // the next road piece down its column (its upper end 450 below where the car stood).
    for (int frame = 0; frame < 40; ++frame) {
        shiftAll(0, -20);
        player->y += 20;
        runFrames(1);
    }
    EXPECT_THAT(reports, ElementsAre("ended player road", "began player road"));
}

TEST_F(CameraShift, OpponentReachesWaypointsUnderTheCamera) {
    buildLevel();
    runFrames(1);
    reports.clear();
    // Drive the opponent down onto the waypoint row (y = 6000 at the start) while the
    // camera slides the world the other way.
    auto target = level[64 + 10];  // the first waypoint, at x = -4000
    enemy->x = target->x;
    runFrames(1);
    for (int frame = 0; frame < 400 && reports.empty(); ++frame) {
        enemy->y += 20;
        shiftAll(-3, -6);
        runFrames(1);
    }
    EXPECT_THAT(reports, ElementsAre("began enemy p"));
    // They meet when the car's tail (56 below its centre) reaches the waypoint's top edge
    // (128 above its centre): 184 apart, reached within one frame's move of 20.
    float gap = target->y - enemy->y;
    EXPECT_LE(gap, 184.5f);
    EXPECT_GE(gap, 184 - 20.5f);
}

}  // namespace
}  // namespace skidline::engine::physics
