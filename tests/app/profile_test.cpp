// The profile through whole launches of the game: what the first launch writes, what a second
// launch keeps, and what becomes of damaged, unmarked and incomplete files.

#include "app/player_data_json.h"
#include "game_fixture.h"
#include "stub_screens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace skidline::app {
namespace {

using nlohmann::json;

// A new profile, written out by hand from the game's design tables.
json newProfileFile() {
    // `best` and `var` both hold 100 entries, `car` holds 11. `car` and `var` start with a 1 and
    // are zero from there on, so only their first entry is set in a new profile.
    json best = json::array();
    for (int i = 0; i < 100; ++i) best.push_back(99999999);
    json car = json::array({1});
    for (int i = 0; i < 10; ++i) car.push_back(0);
    json var = json::array({1});
    for (int i = 0; i < 99; ++i) var.push_back(0);
    // Each inner pair starts with a string, so the JSON library builds an object from the outer
    // braces, while the bare number lists become arrays.
    return {
        {"musicOn", true},
        {"soundsOn", true},
        {"ratetime", 0},
        {"best", best},
        {"acc", {1, 2, 3, 4, 5, 4, 5, 7, 7, 7, 10}},
        {"spd", {1, 2, 2, 3, 3, 6, 5, 5, 6, 8, 10}},
        {"brk", {2, 2, 3, 2, 3, 4, 5, 6, 7, 7, 10}},
        {"coins", 0},
        {"chosen", 1},
        {"trackchosen", 1},
        {"difficulty", 1},
        {"car", car},
        {"var", var},
    };
}

// Notes whether the profile file was there when the title was first shown.
class ProfileTest : public GameFixture {
  protected:
    // The stubs go in first and "menu" is then added again, so the tests rely on the later
    // registration winning. If the stub title stayed, `fileAtTitle` would never be filled. Probe
    // does not make a fader, so this suite runs without one.
    void registerScenes(Game& game) override {
        registerStubScreens(game);
        game.engine.scenes().add("menu", [this] {
            struct Probe : engine::Scene {
                explicit Probe(ProfileTest& test) : test(test) {}
                void show(engine::Phase) override { test.fileAtTitle = test.profileFile(); }
                ProfileTest& test;
            };
            return std::make_unique<Probe>(*this);
        });
    }
    // Stays a null value until the title is shown, which can't equal an object, so a launch that
    // never reaches the title fails the comparison.
    json fileAtTitle;
};

// The same hand-written object is held against three things: the file as the title saw it, the
// file now, and the profile in memory. Comparing with `PlayerData{}` instead would let a wrong
// default pass unnoticed.
TEST_F(ProfileTest, FirstLaunchWritesEveryDefaultBeforeTheTitle) {
    EXPECT_EQ(fileAtTitle, newProfileFile());
    EXPECT_EQ(profileFile(), newProfileFile());
    EXPECT_EQ(toJson(profile()), newProfileFile());
}

TEST_F(ProfileTest, SecondLaunchKeepsEveryFieldOfAChangedProfile) {
    PlayerData& p = profile();
    p.soundsOn = false;
    // Beyond the range of 32 bits, as is the coin count below, so a narrower type on the way to
    // the file or back would show up.
    p.ratetime = -6000000000;
    p.best.set(1, 61.2);
    p.best.set(3, 45.3);
    p.acc.set(11, 9);  // a profile keeps the ratings it was made with
    p.spd.set(2, 7);
    p.brk.set(5, 1);
    p.coins = 123456789012;
    p.chosen = 11;
    p.trackchosen = 4;
    p.difficulty = 3;
    p.car.set(11, 1);
    p.car.set(6, 1);
    for (int m = 2; m <= 16; ++m) p.var.set(m, 1);
    // A copy, because `p` refers to the running game's own profile and the comparison comes after
    // the relaunch.
    const PlayerData changed = p;
    ASSERT_TRUE(game->saveProfile());
    const json saved = profileFile();

    relaunch();

    EXPECT_EQ(profile(), changed);
    EXPECT_EQ(profileFile(), saved);
    // The lists count from 1 in the game and from 0 in the file, so `best.set(3, 45.3)` lands at
    // index 2.
    EXPECT_EQ(saved["best"][2], 45.3);
    EXPECT_EQ(saved["ratetime"], -6000000000LL);
}

TEST_F(ProfileTest, DamagedFileIsMovedAsideAndThePlayerStartsAfresh) {
    // Cut off before the closing brace, so it does not parse. Its readable coins are not rescued:
    // the new profile has 0, not 40.
    const std::string damaged = "{\"musicOn\": true, \"coins\": 40";
    writeProfileFile(damaged);

    relaunch();

    EXPECT_EQ(profile(), PlayerData{});
    EXPECT_EQ(profileFile(), newProfileFile());
    // Read as raw text, since it can't be parsed, to show that the player's file is kept byte for
    // byte.
    std::ifstream aside(dataDir / "playerData.txt.bad");
    std::stringstream kept;
    kept << aside.rdbuf();
    EXPECT_EQ(kept.str(), damaged);
    EXPECT_TRUE(log.contains("playerData.txt could not be read; starting with a new profile"));
}

TEST_F(ProfileTest, FileWithoutMusicOnGetsEveryDefault) {
    // A `musicOn` that is absent, false or null counts as no profile at all: the 500 coins are
    // dropped, and the unknown key is gone from the file too. Every launch rewrites the file, so
    // each case stores its own first.
    for (const char* stored : {
             R"({"coins": 500, "chosen": 3})",
             R"({"musicOn": false, "coins": 500, "chosen": 3})",
             R"({"musicOn": null, "coins": 500, "chosen": 3})",
             R"({"musicOn": false, "unknown": 1})",
         }) {
        SCOPED_TRACE(stored);
        writeProfileFile(stored);
        relaunch();
        EXPECT_EQ(profile(), PlayerData{});
        EXPECT_EQ(profileFile(), newProfileFile());
    }
}

TEST_F(ProfileTest, MarkedFileKeepsWhatItHoldsAndRepairsTheRestInMemory) {
    json var = json::array();
    // Gives 0, 1, 0, 1 and so on. Entry 1 is 0 where a new profile has 1, so defaults mixed into
    // the list would be noticed.
    for (int i = 0; i < 120; ++i) var.push_back(i % 2);
    json stored = {
        {"musicOn", true},
        {"coins", "lots"},          // wrong type: 0
        {"ratetime", 1500.5},       // kept
        {"chosen", 4},              // kept
        {"trackchosen", 2.5},       // not a whole number: 1
        {"difficulty", 3.0},        // a whole number written with a fraction: 3
        {"best", {12.5, "x"}},      // entry 2 wrong: default; padded to 100
        {"acc", {9, 9}},            // padded with the rest of the rating table
        {"car", {1, 1}},            // padded with zeros
        {"var", var},               // longer than 100: kept whole
        {"brk", "none"},            // not a list: the rating table
        {"fromAnotherVersion", 7},  // not ours: left in the file
    };
    writeProfileFile(stored.dump());

    relaunch();

    const PlayerData& p = profile();
    // Starts from the defaults and sets only what the file could supply. `coins`, `trackchosen`
    // and `brk` are left alone because their stored values are unusable, and `car` needs only
    // entry 2, entry 1 being 1 already.
    PlayerData expected;
    expected.ratetime = 1500.5;
    expected.chosen = 4;
    expected.difficulty = 3;
    expected.best.set(1, 12.5);
    expected.acc.set(1, 9);
    expected.acc.set(2, 9);
    expected.car.set(2, 1);
    expected.var = OneBasedList<int>(var.get<std::vector<int>>());
    EXPECT_EQ(p, expected);
    EXPECT_EQ(p.best.size(), 100u);
    EXPECT_EQ(p.var.size(), 120u);
    EXPECT_EQ(p.acc[3], 3);  // the rating table's entry for car 3
    EXPECT_EQ(profileFile()["fromAnotherVersion"], 7);
}

// Any string would do here: only absent, false and null are shown to unmark a file. The 75 coins
// prove the rest was kept, and the file then holds the repaired true.
TEST_F(ProfileTest, MusicOnOfAnotherTypeStillMarksTheProfile) {
    writeProfileFile(R"({"musicOn": "yes", "coins": 75})");
    relaunch();
    EXPECT_EQ(profile().coins, 75);
    EXPECT_TRUE(profile().musicOn);
    EXPECT_EQ(profileFile()["musicOn"], true);
}

TEST_F(ProfileTest, GoingAwaySavesTheProfile) {
    for (auto event :
         {engine::AppEvent::FocusLost, engine::AppEvent::Suspend, engine::AppEvent::Quit}) {
        // Coins go 10, 20, 30, so a file left over from the previous event would be 10 short and
        // each event has to save by itself.
        profile().coins += 10;
        engine->deliverAppEvent(event);
        EXPECT_EQ(profileFile()["coins"], profile().coins);
    }
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(ProfileTest, GoingAwayListenersRunBeforeTheSave) {
    // Coins are 0 until the event arrives, so 99 reaches the file only if the listener runs first.
    auto listening = game->onGoingAway([this] { profile().coins = 99; });
    engine->deliverAppEvent(engine::AppEvent::FocusLost);
    EXPECT_EQ(profileFile()["coins"], 99);
}

TEST_F(ProfileTest, HarnessSeesTheProfile) {
    profile().coins = 250;
    profile().var.set(6, 1);
    EXPECT_EQ(harness->dump("now")["profile"], toJson(profile()));
    // Only the named keys are compared, and "var.6" picks entry 6 counting from 1.
    EXPECT_TRUE(harness->holds({{"profile", {{"coins", 250}, {"var.6", 1}}}}));
    EXPECT_TRUE(harness->holds({{"profile", {{"car", newProfileFile()["car"]}}}}));
    EXPECT_FALSE(harness->holds({{"profile", {{"coins", 251}}}}));
    EXPECT_FALSE(harness->holds({{"profile", {{"var.7", 1}}}}));
    // An entry past the 100th does not match even 0, and an unknown key such as `wings` gives
    // false rather than an error.
    EXPECT_FALSE(harness->holds({{"profile", {{"var.101", 0}}}}));
    EXPECT_FALSE(harness->holds({{"profile", {{"wings", 2}}}}));
}

}  // namespace
}  // namespace skidline::app
