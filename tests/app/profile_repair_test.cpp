// Stored profiles that no screen could use as they are, through whole launches of the game:
// values repaired once at start-up (with the file as it was kept aside), files that cannot be
// read at all (the player is told, the file is kept), and saves that fail.

#include "app/player_data_json.h"
#include "stub_screens.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace skidline::app {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so files can be compared exactly. A file that cannot be
// opened gives "".
std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The set-up has already launched the game once, so a profile file exists before a test begins. A
// test puts its own file in place and calls relaunch(), which starts a new game over the same
// folder.
class ProfileRepairTest : public StubbedGameFixture {
  protected:
    // A stored profile: the defaults with `change` applied.
    std::string storedWith(const std::function<void(json&)>& change) {
        // Starting from valid defaults leaves the changed field as the only possible cause of a
        // repair.
        json stored = toJson(PlayerData{});
        change(stored);
        return stored.dump();
    }
    fs::path aside(const std::string& name = "playerData.txt.bad") const { return dataDir / name; }
    // Whether a console line since `from` (a count of lines) says `text`.
    bool saidSince(size_t from, const std::string& text) const {
        // The log lives on through relaunches, so a search from the first line would also find
        // messages of earlier launches.
        for (size_t i = from; i < log.lines().size(); ++i)
            if (log.lines()[i].find(text) != std::string::npos) return true;
        return false;
    }
};

// ---- values no reader could use ----------------------------------------------------------

struct RepairCase {
    std::string name;
    // Works on the JSON lists, which count from 0, while `check` reads the profile's lists from 1:
    // p["acc"][0] here is p.acc[1] there.
    std::function<void(json&)> stored;
    std::function<void(const PlayerData&)> check;
    std::string named;  // the repaired field, in the console line
};
void PrintTo(const RepairCase& c, std::ostream* out) {
    *out << c.name;
}

class StoredValues : public ProfileRepairTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(StoredValues, AreRepairedOnceWithTheFileAsItWasKeptAside) {
    const RepairCase& c = GetParam();
    const std::string stored = storedWith(c.stored);
    writeProfileFile(stored);
    relaunch();

    c.check(profile());
    EXPECT_TRUE(log.contains("playerData.txt: repaired " + c.named)) << log.lines().back();
    // The copy must hold the text as it was before the repair, byte for byte.
    EXPECT_EQ(contentsOf(aside()), stored);
    EXPECT_EQ(profileFile(), toJson(profile())) << "the repair is saved at start-up";

    // Once: the repaired file needs nothing more.
    const size_t from = log.lines().size();
    // A repair that left a bad value in the file would run again at each start and put another
    // copy aside, which would show as ".bad.2".
    relaunch();
    c.check(profile());
    EXPECT_FALSE(saidSince(from, "repaired"));
    EXPECT_FALSE(fs::exists(aside("playerData.txt.bad.2")));
}

// Cars 1 and 4 owned.
void ownOneAndFour(json& p) {
    // Index 3 is car 4. Car 1 is owned by default.
    p["car"][3] = 1;
}

// Numbers outside their range go to its nearer end: an acceleration of 1000000 becomes 10, a top
// speed of 0 becomes 1. Text in place of a number gives the default for that value alone, such as
// kNoTime for one best time.
INSTANTIATE_TEST_SUITE_P(
    Repairs, StoredValues,
    ::testing::Values(
        RepairCase{"CoinsAsText", [](json& p) { p["coins"] = "12345"; },
                   [](const PlayerData& p) { EXPECT_EQ(p.coins, 0); }, "coins"},
        RepairCase{"CoinsAtTheLimitOfTheirType", [](json& p) { p["coins"] = LLONG_MAX; },
                   [](const PlayerData& p) {
                       EXPECT_EQ(p.coins, kMostCoins);
                       // A reward on top can never overflow.
                       EXPECT_GT(p.coins + 1'000'000'000, p.coins);
                   },
                   "coins"},
        RepairCase{"NegativeCoins", [](json& p) { p["coins"] = -40; },
                   [](const PlayerData& p) { EXPECT_EQ(p.coins, 0); }, "coins"},
        RepairCase{"ChosenZero",
                   [](json& p) {
                       // With two cars owned the fallbacks can be told apart: a choice below the
                       // range gives car 1, one above it gives car 4. With car 1 alone both would
                       // end at 1.
                       ownOneAndFour(p);
                       p["chosen"] = 0;
                   },
                   [](const PlayerData& p) { EXPECT_EQ(p.chosen, 1); }, "chosen"},
        RepairCase{"ChosenMinusOne",
                   [](json& p) {
                       ownOneAndFour(p);
                       p["chosen"] = -1;
                   },
                   [](const PlayerData& p) { EXPECT_EQ(p.chosen, 1); }, "chosen"},
        RepairCase{"ChosenTwelve",
                   [](json& p) {
                       ownOneAndFour(p);
                       p["chosen"] = 12;
                   },
                   [](const PlayerData& p) { EXPECT_EQ(p.chosen, 4); }, "chosen"},
        RepairCase{"ChosenNinetyNine",
                   [](json& p) {
                       ownOneAndFour(p);
                       p["chosen"] = 99;
                   },
                   [](const PlayerData& p) { EXPECT_EQ(p.chosen, 4); }, "chosen"},
        RepairCase{"ChosenWithNoCarOwned",
                   [](json& p) {
                       // Takes away the default car, so there is no owned car to fall back on. The
                       // repair has to grant car 1 as well as choose it, or the player would drive
                       // a car they do not own.
                       p["car"][0] = 0;
                       p["chosen"] = 99;
                   },
                   [](const PlayerData& p) {
                       EXPECT_EQ(p.chosen, 1);
                       EXPECT_EQ(p.car[1], 1);
                   },
                   "chosen"},
        RepairCase{"AccelerationOfAMillion", [](json& p) { p["acc"][0] = 1'000'000; },
                   [](const PlayerData& p) { EXPECT_EQ(p.acc[1], 10); }, "acc"},
        RepairCase{"TopSpeedZero", [](json& p) { p["spd"][1] = 0; },
                   [](const PlayerData& p) { EXPECT_EQ(p.spd[2], 1); }, "spd"},
        RepairCase{"SteeringNegative", [](json& p) { p["brk"][10] = -7; },
                   [](const PlayerData& p) { EXPECT_EQ(p.brk[11], 1); }, "brk"},
        RepairCase{"BestTimeAsText", [](json& p) { p["best"][2] = "fast"; },
                   [](const PlayerData& p) { EXPECT_EQ(p.best[3], kNoTime); }, "best"},
        RepairCase{"SoundsOnAsNumber", [](json& p) { p["soundsOn"] = 1; },
                   [](const PlayerData& p) { EXPECT_TRUE(p.soundsOn); }, "soundsOn"},
        RepairCase{"MissionListOfAHundredThousand",
                   [](json& p) {
                       // Added behind the existing entries, so entry 1 keeps its value and the
                       // check shows that the front of the list survives.
                       for (int i = 0; i < 100'000; ++i) p["var"].push_back(1);
                   },
                   // Kept in memory as read; saved at 100 (ListsAreSavedAtTheirLengthOnly).
                   [](const PlayerData& p) { EXPECT_EQ(p.var[1], 1); }, "var"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ProfileRepairTest, ASoundProfileIsNeitherRepairedNorCopied) {
    for (const auto& change : std::vector<std::function<void(json&)>>{
             [](json&) {},
             [](json& p) {
                 // The upper limits themselves are valid and must not be taken for errors. Car 11
                 // is not owned here: a choice within the range of cars is left alone, owned or
                 // not.
                 p["coins"] = kMostCoins;
                 p["chosen"] = 11;
                 p["acc"][0] = 10;
             },
             [](json& p) { p.erase("coins"); },  // missing: its default, nothing lost
             [](json& p) { p["var"].erase(p["var"].begin()); },  // short: padded
         }) {
        writeProfileFile(storedWith(change));
        // Taken anew in each round, as the log and the data folder are shared by all four.
        const size_t from = log.lines().size();
        relaunch();
        EXPECT_FALSE(saidSince(from, "repaired"));
        EXPECT_FALSE(fs::exists(aside()));
    }
}

// Lists are saved at their design length, whatever was read.
TEST_F(ProfileRepairTest, ListsAreSavedAtTheirLengthOnly) {
    // Writing past the end makes a list grow, so all three are now longer in memory than they may
    // be in the file.
    profile().var.set(5000, 1);
    profile().best.set(300, 12);
    profile().car.set(40, 1);
    ASSERT_TRUE(game->saveProfile());
    const json file = profileFile();
    EXPECT_EQ(file["var"].size(), 100u);
    EXPECT_EQ(file["best"].size(), 100u);
    EXPECT_EQ(file["car"].size(), 11u);
}

// ---- files that cannot be read ----------------------------------------------------------

struct UnreadableCase {
    std::string name;
    // Puts something unreadable at the profile's path: a file, a pipe or a link.
    std::function<void(const fs::path& file)> make;
    // The name the game has to give the copy, within the data folder.
    std::string keptAs;
};
void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnreadableProfiles : public ProfileRepairTest,
                           public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableProfiles, StartAfreshKeepTheFileAndTellThePlayerOnce) {
    const UnreadableCase& c = GetParam();
    // Creating a pipe or a link fails when the path is already taken.
    fs::remove(profilePath());  // the one the set-up launch wrote
    c.make(profilePath());
    relaunch();

    EXPECT_EQ(profile(), PlayerData{});
    EXPECT_EQ(profileFile(), toJson(PlayerData{}));
    // Looks at the entry itself and does not follow it, so a link kept aside counts as a link,
    // whatever it points to.
    EXPECT_TRUE(fs::exists(fs::symlink_status(dataDir / c.keptAs)));
    EXPECT_EQ(scene(), "menu");
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->message,
              "Your saved progress could not be read; a copy was kept as " + c.keptAs);
    EXPECT_TRUE(pressAlertButton("OK"));
    EXPECT_FALSE(openAlert());

    // The first launch has stored a fresh profile, so this one finds a readable file and has
    // nothing to tell.
    relaunch();
    EXPECT_FALSE(openAlert()) << "told once";
}

// Lists within lists: nested(3) is "[[[]]]".
std::string nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

// A pipe without a writer would block a plain read, and /dev/urandom never ends, so these cases
// pass only if the launch neither waits for nor reads all of what it finds.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableProfiles,
    ::testing::Values(
        UnreadableCase{"NotJson",
                       [](const fs::path& f) { std::ofstream(f) << "{\"musicOn\": true, \"coi"; },
                       "playerData.txt.bad"},
        UnreadableCase{"UnknownFieldNestedTwoHundredThousandDeep",
                       [](const fs::path& f) {
                           // Well-formed JSON in a field the profile does not know. Only the depth
                           // is the trouble: a parser that calls itself for each level could run
                           // out of stack.
                           std::ofstream(f)
                               << "{\"musicOn\": true, \"x\": " << nested(200'000) << "}";
                       },
                       "playerData.txt.bad"},
        UnreadableCase{"FiftyMegabytesOfList",
                       [](const fs::path& f) {
                           // Five million best times, about 45 MB.
                           std::ofstream out(f);
                           // Also well-formed, so no syntax error gets it refused. Each chunk is
                           // 100000 entries of 9 characters, 900 kB, and is written 50 times.
                           out << "{\"musicOn\": true, \"best\": [1";
                           std::string chunk;
                           for (int n = 0; n < 100'000; ++n) chunk += ",99999999";
                           for (int i = 0; i < 50; ++i) out << chunk;
                           out << "]}";
                       },
                       "playerData.txt.bad"},
        UnreadableCase{"Pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
                       "playerData.txt.bad"},
        UnreadableCase{"LinkToRandomBytes",
                       [](const fs::path& f) { fs::create_symlink("/dev/urandom", f); },
                       "playerData.txt.bad"},
        UnreadableCase{"OlderCopyAsideIsAFolder",
                       [](const fs::path& f) {
                           fs::path older = f;
                           // += appends to the file name itself, where /= would add a path
                           // component.
                           older += ".bad";
                           // The folder occupies the first name, so the copy has to move on to
                           // ".bad.2".
                           fs::create_directory(older);
                           std::ofstream(f) << "not a profile";
                       },
                       "playerData.txt.bad.2"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ProfileRepairTest, ADamagedFileThatCannotBeKeptIsNeverSavedOver) {
    fs::create_directory(aside());
    // Together with the plain ".bad" this takes 99 names, so that no name is left for a copy.
    for (int n = 2; n <= 99; ++n)
        fs::create_directory(aside("playerData.txt.bad." + std::to_string(n)));
    writeProfileFile("{\"musicOn\": true, \"coins\": 77");
    relaunch();

    // The launch would normally store a fresh profile here. With no copy made, that would destroy
    // the player's only data.
    EXPECT_EQ(contentsOf(profilePath()), "{\"musicOn\": true, \"coins\": 77");
    // The failed start-up save is told first, then why.
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "NOT SAVED");
    EXPECT_TRUE(pressAlertButton("OK"));
    // The two alerts come one after the other; the second is looked for a frame after the first is
    // closed.
    runFrames(1);
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->message,
              "Your saved progress could not be read; the file was left as it was and will not "
              "be saved over");
    // The refusal lasts beyond start-up: later saves fail too and leave the file untouched.
    EXPECT_FALSE(game->saveProfile());
    EXPECT_EQ(contentsOf(profilePath()), "{\"musicOn\": true, \"coins\": 77");
}

// ---- saves that fail ---------------------------------------------------------------------

struct FailingSave {
    std::string name;
    // Used as a pair around a single save. `recover` has to undo `fail` completely, as the
    // following steps write to the same folder.
    std::function<void(const fs::path&dataDir)> fail, recover;
};
void PrintTo(const FailingSave& c, std::ostream* out) {
    *out << c.name;
}

class FailingSaves : public ProfileRepairTest, public ::testing::WithParamInterface<FailingSave> {};

// Goes through four saves: a failure that is told, a second that stays silent, a success, and a
// failure that is told again because the success ended the silence.
TEST_P(FailingSaves, AreToldTheFirstTimeAndTriedAgainAtTheNextSave) {
    const FailingSave& c = GetParam();
    ASSERT_FALSE(openAlert());
    // Set before the first failure and read back from the file after the success, which shows that
    // failed saves lose nothing held in memory.
    profile().coins = 120;
    c.fail(dataDir);
    EXPECT_FALSE(game->saveProfile());
    // Comes before the assertions, since a failed ASSERT leaves the test at once and would leave
    // the cause in force for the tests after it.
    c.recover(dataDir);
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "NOT SAVED");
    EXPECT_EQ(openAlert()->message,
              "Your progress could not be saved. The game will try again at the next save.");
    // The alert is not the screen's: it stays when the screen changes.
    engine->scenes().gotoScene("menu2");
    runFrames(2);
    ASSERT_TRUE(openAlert());
    EXPECT_TRUE(pressAlertButton("OK"));

    c.fail(dataDir);
    EXPECT_FALSE(game->saveProfile());
    c.recover(dataDir);
    runFrames(1);
    EXPECT_FALSE(openAlert()) << "told once while saves keep failing";

    EXPECT_TRUE(game->saveProfile());
    EXPECT_EQ(profileFile()["coins"], 120);

    c.fail(dataDir);
    EXPECT_FALSE(game->saveProfile());
    c.recover(dataDir);
    EXPECT_TRUE(openAlert()) << "told again after saving had come back";
}

// Holds the limit between `fail` and `recover`, two separate lambdas without captures that have no
// other place to share it.
rlimit fileSizeLimit{};

INSTANTIATE_TEST_SUITE_P(
    Causes, FailingSaves,
    ::testing::Values(
        FailingSave{"FolderGone",
                    [](const fs::path& dir) { fs::rename(dir, fs::path(dir.string() + ".away")); },
                    [](const fs::path& dir) { fs::rename(fs::path(dir.string() + ".away"), dir); }},
        // A file size limit fails writes as a full disk does, even for root.
        FailingSave{"DiskFull",
                    [](const fs::path&) {
                        // By default this signal ends the process when a write passes the limit.
                        // Ignored, the write fails with an error that the game can handle.
                        signal(SIGXFSZ, SIG_IGN);
                        // Relies on `recover` having run since the last call; otherwise the
                        // lowered limit would be stored as the one to restore.
                        getrlimit(RLIMIT_FSIZE, &fileSizeLimit);
                        rlimit small = fileSizeLimit;
                        // Far less than a stored profile with its lists of 100 entries needs. Only
                        // the soft limit is lowered, as a process may raise that again up to the
                        // hard limit without special rights.
                        small.rlim_cur = 100;
                        setrlimit(RLIMIT_FSIZE, &small);
                    },
                    [](const fs::path&) { setrlimit(RLIMIT_FSIZE, &fileSizeLimit); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace skidline::app
