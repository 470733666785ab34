// The cars' contacts turned into the race's flags and counts: road pieces, obstacles, the three
// markers, the waypoints and the finish line.

#include "engine/physics/physics_world.h"
#include "rules_fixture.h"

namespace skidline::race {
namespace {

class ContactsTest : public RulesFixture {};

TEST_F(ContactsTest, ResetTagsTheRoadAndTheObjectsLayer) {
    for (auto& object : game->myLevel->layer(2)->objects) EXPECT_EQ(object->qqq, "road");
    for (auto& object : game->myLevel->layer(3)->objects) EXPECT_EQ(object->qqq, "obstacle");
    for (int layer : {1, 4, 5, 6})
        for (auto& object : game->myLevel->layer(layer)->objects)
            EXPECT_EQ(object->qqq, "") << object->name;
}

TEST_F(ContactsTest, ACarOnTwoRoadPiecesThatLeavesOneStaysOnTheRoad) {
    player(Began, roadPiece(0));
    player(Began, roadPiece(1));
    player(Ended, roadPiece(0));
    EXPECT_TRUE(rules->playerOnRoad);
    player(Ended, roadPiece(1));
    EXPECT_FALSE(rules->playerOnRoad);
    player(Began, roadPiece(1));
    EXPECT_TRUE(rules->playerOnRoad);
}

// The obstacle flag is a flag, not a count: leaving either of two obstacles clears it.
TEST_F(ContactsTest, ACarOnTwoObstaclesThatLeavesOneIsNoLongerCapped) {
    player(Began, obstacle(0));
    player(Began, obstacle(1));
    EXPECT_TRUE(rules->playerOnObstacle);
    player(Ended, obstacle(0));
    EXPECT_FALSE(rules->playerOnObstacle);
}

class MarkerContacts : public RulesFixture, public ::testing::WithParamInterface<const char*> {};

// "unlock", "blockade" and "finish" carry the obstacle tag but never set or clear the flag.
TEST_P(MarkerContacts, NeverTouchTheObstacleFlag) {
    auto marker = levelObject("objects", GetParam());
    ASSERT_EQ(marker->qqq, "obstacle");
    player(Began, marker);
    EXPECT_FALSE(rules->playerOnObstacle);
    player(Began, obstacle(0));
    player(Ended, marker);
    EXPECT_TRUE(rules->playerOnObstacle);
    player(Began, marker);
    EXPECT_TRUE(rules->playerOnObstacle);
}

INSTANTIATE_TEST_SUITE_P(EachMarker, MarkerContacts,
                         ::testing::Values("unlock", "blockade", "finish"));

// Back on the road after a spell off it, the opponent's flag comes back only with the next of
// its contacts that ends, whatever that contact was with.
TEST_F(ContactsTest, TheOpponentsOnRoadFlagComesBackWithTheNextEndingContact) {
    enemy(Began, roadPiece(0));
    enemy(Ended, roadPiece(0));
    EXPECT_FALSE(rules->enemyOnRoad);
    enemy(Began, roadPiece(1));
    EXPECT_FALSE(rules->enemyOnRoad) << "the piece is counted, the flag waits";
    EXPECT_EQ(rules->enemyRoadContacts, 1);
    enemy(Began, levelObject("path", "p1"));
    EXPECT_FALSE(rules->enemyOnRoad);
    enemy(Ended, levelObject("path", "p1"));
    EXPECT_TRUE(rules->enemyOnRoad);

    // The end of a contact with the player's car (no level object) works it out too.
    enemy(Ended, roadPiece(1));
    enemy(Began, roadPiece(0));
    rules->enemyContact(Ended, nullptr, opponent);
    EXPECT_TRUE(rules->enemyOnRoad);
}

TEST_F(ContactsTest, OnlyTheCurrentWaypointMovesTheOpponentsTargetOn) {
    enemy(Began, levelObject("path", "p2"));
    EXPECT_EQ(opponent.enemyTarget, 1);
    enemy(Began, levelObject("path", "p1"));
    EXPECT_EQ(opponent.enemyTarget, 2);
    enemy(Began, levelObject("path", "p1"));
    enemy(Began, levelObject("path", "p3"));
    EXPECT_EQ(opponent.enemyTarget, 2);
    enemy(Began, levelObject("path", "p2"));
    EXPECT_EQ(opponent.enemyTarget, 3);
}

// Every beginning of a contact with the line counts, whichever way the car comes.
TEST_F(ContactsTest, EachTouchOfTheFinishLineCounts) {
    playerCrossesFinish();
    EXPECT_EQ(rules->playerFinishCount, 2);
    EXPECT_FALSE(rules->raceOver);
    player(Began, levelObject("objects", "finish"));
    EXPECT_EQ(rules->playerFinishCount, 3);
    EXPECT_TRUE(rules->raceOver);
    enemyCrossesFinish();
    EXPECT_EQ(rules->enemyFinishCount, 2);
}

// The finish line, nearly invisible, fades in for the last lap 10 s after the player's first
// crossing; the opponent's crossings do not show it.
TEST_F(ContactsTest, TheFinishLineShowsTenSecondsAfterThePlayersFirstCrossing) {
    auto finish = levelObject("objects", "finish");
    enemyCrossesFinish();
    playerCrossesFinish();
    runFor(10000 - kFrameMs);
    EXPECT_FLOAT_EQ(finish->shown->alpha, 0.01f);
    runFor(500 + kFrameMs);
    EXPECT_FLOAT_EQ(finish->shown->alpha, 1);
}

class BlockadeTest : public RaceFixture {};

// Through the real race: touching the unlock line removes the blockade's body 50 ms later and
// leaves its hidden image where it was.
TEST_F(BlockadeTest, OpensFiftyMillisecondsAfterTheUnlockLineIsTouched) {
    startRace(1);
    runFrames(1);
    auto blockade = levelObject("objects", "blockade");
    jumpPlayerTo(levelObject("objects", "unlock"));
    runFrames(1);  // the contact is reported after this frame's step
    const double touched = engine->now();
    while (engine->now() < touched + 50 - kFrameMs) {
        EXPECT_TRUE(physics->hasBody(blockade->shown.get()));
        runFrames(1);
    }
    runFrames(2);
    EXPECT_FALSE(physics->hasBody(blockade->shown.get()));
    EXPECT_FALSE(blockade->shown->removed());
    EXPECT_EQ(blockade->shown->alpha, 0);
}

TEST_F(ContactsTest, ASecondOpeningOfTheBlockadeDoesNothing) {
    auto blockade = levelObject("objects", "blockade");
    player(Began, levelObject("objects", "unlock"));
    enemy(Began, levelObject("objects", "unlock"));
    runFor(100);
    EXPECT_FALSE(physics->hasBody(blockade->shown.get()));
    enemy(Began, levelObject("objects", "unlock"));
    runFor(100);
    EXPECT_FALSE(physics->hasBody(blockade->shown.get()));
}

}  // namespace
}  // namespace skidline::race
