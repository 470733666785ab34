/*
 * Checks a store of named cabinets, each a JSON object held in memory and saved to its own .txt
 * file in one folder. A test works on its own ScratchFolder with a quiet log, and judges the store
 * by return values, the bytes on disk and the number of log lines. The line count tells an
 * ordinary miss, which is silent, from a failure that must be reported. The last group runs one
 * test over names that must not become file paths.
 */
#include "engine/storage/cabinets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/scratch_folder.h"

using nlohmann::json;
using skidline::engine::Cabinets;
using skidline::engine::Log;
using skidline::testing::ScratchFolder;

namespace {

// Reads in binary so the bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The store is built from the folder and the log, so it has to be declared after both.
class CabinetsTest : public ::testing::Test {
  protected:
    CabinetsTest() { log.setEcho(false); }
    Log log;
    ScratchFolder folder;
    Cabinets cabinets{folder.path(), log};
};

TEST_F(CabinetsTest, MissingCabinetsAndKeysGiveNothing) {
    EXPECT_FALSE(cabinets.load("dreamlo"));
    EXPECT_FALSE(cabinets.get("dreamlo", "playerID"));
    cabinets.create("dreamlo");
    EXPECT_FALSE(cabinets.get("dreamlo", "playerID"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(CabinetsTest, ASavedCabinetIsOneJsonObjectInItsOwnFile) {
    cabinets.create("dreamlo");
    // The number is above 4294967295, so it would not survive being squeezed into 32 bits.
    cabinets.set("dreamlo", "playerID", 4821093375);
    cabinets.set("dreamlo", "playerName", "player4821093375");
    cabinets.set("achievements", "unlocked", json::array({"first win"}));
    ASSERT_TRUE(cabinets.save("dreamlo"));
    ASSERT_TRUE(cabinets.save("achievements"));

    EXPECT_EQ(json::parse(contentsOf(folder / "dreamlo.txt")),
              json({{"playerID", 4821093375}, {"playerName", "player4821093375"}}));
    EXPECT_EQ(json::parse(contentsOf(folder / "achievements.txt")),
              json({{"unlocked", {"first win"}}}));

    // A second store on the same folder starts with nothing in memory, so what it returns must
    // come from the file.
    Cabinets later(folder.path(), log);
    ASSERT_TRUE(later.load("dreamlo"));
    auto id = later.get("dreamlo", "playerID");
    ASSERT_TRUE(id);
    EXPECT_TRUE(id->is_number_integer());  // a drawn ID stays a number, not text
    EXPECT_EQ(*id, 4821093375);
    EXPECT_EQ(later.get("dreamlo", "playerName"), json("player4821093375"));
}

// Loading replaces the fields instead of merging them: the name set beforehand is gone.
TEST_F(CabinetsTest, LoadReplacesTheCabinetInMemory) {
    std::ofstream(folder / "dreamlo.txt") << R"({"playerID": "abcdef0123456789"})";
    cabinets.set("dreamlo", "playerName", "old");
    ASSERT_TRUE(cabinets.load("dreamlo"));
    EXPECT_FALSE(cabinets.get("dreamlo", "playerName"));
    EXPECT_EQ(cabinets.get("dreamlo", "playerID"), json("abcdef0123456789"));
}

// The text is valid JSON, but an array is not a cabinet, so it counts as damaged. Unlike a good
// load, this leaves the fields in memory alone.
TEST_F(CabinetsTest, ADamagedFileIsMovedAsideAndTheCabinetInMemoryKept) {
    std::ofstream(folder / "dreamlo.txt") << R"(["not", "an", "object"])";
    cabinets.set("dreamlo", "playerName", "kept");
    EXPECT_FALSE(cabinets.load("dreamlo"));
    EXPECT_EQ(cabinets.get("dreamlo", "playerName"), json("kept"));
    EXPECT_EQ(contentsOf(folder / "dreamlo.txt.bad"), R"(["not", "an", "object"])");
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(CabinetsTest, SavingACabinetNeverMadeSaysSo) {
    EXPECT_FALSE(cabinets.save("dreamlo"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "dreamlo.txt"));
}

class CabinetName : public CabinetsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CabinetName, ThatIsNoPlainNameIsRefusedAndNothingWritten) {
    cabinets.set(GetParam(), "key", 1);
    EXPECT_FALSE(cabinets.save(GetParam()));
    EXPECT_FALSE(cabinets.load(GetParam()));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
    // Joined to the folder without a check, "../evil" would end up here, one level above it.
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "evil.txt"));
}

INSTANTIATE_TEST_SUITE_P(Names, CabinetName,
                         ::testing::Values("", "../evil", "sub/dir", "/etc/passwd", "..",
                                           "with space"));

}  // namespace
