// The camera: after every frame the player's car is back at the screen centre, the level and
// the background have moved with it as one, and the start marker, the controls and the texts
// never move.

#include "race_fixture.h"

namespace skidline::race {
namespace {

struct Place {
    float x, y;
};

class CameraTest : public RaceFixture {
  protected:
    Place placeOf(const engine::DisplayObject& object) { return {object.x, object.y}; }
};

TEST_F(CameraTest, KeepsTheCarAtTheCentreAndMovesTheWorldAsOne) {
    startRace(1);
    runFrames(1);
    const app::ScreenMetrics& m = game->particles;
    auto playerCoord = levelObject("player", "player_coord");
    const Place startMarker = placeOf(*playerCoord->shown);
    std::vector<std::pair<engine::DisplayObject*, Place>> fixedOnScreen;
    for (const auto& child : race()->view()->children())
        if (child->name == "acc.png" || child->name == "pause.png" || child->name == "acc_area")
            fixedOnScreen.push_back({child.get(), placeOf(*child)});
    ASSERT_EQ(fixedOnScreen.size(), 3u);

    // Static objects of layers 2, 3 and 5 (the opponent drives on its own), measured from the
    // background group.
    auto worldShape = [this] {
        std::vector<Place> shape;
        const auto& group = *race()->backgroundGroup();
        for (int layer : {2, 3, 5})
            for (const auto& object : game->myLevel->layer(layer)->objects)
                shape.push_back({object->shown->x - group.x, object->shown->y - group.y});
        return shape;
    };
    const std::vector<Place> before = worldShape();

    ASSERT_TRUE(runUntilPlaying());
    keyDown("up");
    keyDown("right");
    // Installed after the race's handlers, so it runs after the camera and before the physics
    // step (which may push the car a little off the centre until the next frame).
    int moved = 0, offCentre = 0;
    Place worldBefore = placeOf(*race()->backgroundGroup());
    auto afterCamera = engine->onFrame([&](const engine::FrameEvent&) {
        offCentre += playerCar().x != m.centerX || playerCar().y != m.centerY;
        const Place world = placeOf(*race()->backgroundGroup());
        moved += world.x != worldBefore.x || world.y != worldBefore.y;
        worldBefore = world;
    });
    runFrames(240);
    afterCamera.reset();
    EXPECT_EQ(offCentre, 0);
    EXPECT_GT(moved, 200) << "the car hardly drove";

    const std::vector<Place> after = worldShape();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 0.05) << i;
        EXPECT_NEAR(after[i].y, before[i].y, 0.05) << i;
    }
    EXPECT_EQ(placeOf(*playerCoord->shown).x, startMarker.x);
    EXPECT_EQ(placeOf(*playerCoord->shown).y, startMarker.y);
    for (const auto& [object, place] : fixedOnScreen) {
        EXPECT_EQ(object->x, place.x) << object->name;
        EXPECT_EQ(object->y, place.y) << object->name;
    }
}

}  // namespace
}  // namespace skidline::race
