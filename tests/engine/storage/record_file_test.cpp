#include "engine/storage/record_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/storage/atomic_file.h"
#include "support/scratch_folder.h"

using nlohmann::json;
using skidline::engine::Log;
using skidline::engine::RecordFile;
using skidline::testing::ScratchFolder;
using LoadResult = RecordFile::LoadResult;

namespace {

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class RecordFileTest : public ::testing::Test {
  protected:
    RecordFileTest() { log.setEcho(false); }
    Log log;
    ScratchFolder folder;
    std::filesystem::path file = folder / "playerData.txt";
};

TEST_F(RecordFileTest, SavedFieldsComeBackExactly) {
    RecordFile record(file, log);
    record.set("musicOn", true);
    record.set("ratetime", -6000000000);
    record.set("best", json::array({99999999, 41.3, 99999999}));
    record.set("coins", 1250);
    record.set("name", "Käthe \"fast\" 🚗");
    ASSERT_TRUE(record.save());

    // What is on disk is one plain JSON object, readable by anything.
    json onDisk = json::parse(contentsOf(file));
    EXPECT_EQ(onDisk["coins"], 1250);

    RecordFile again(file, log);
    ASSERT_EQ(again.load(), LoadResult::Loaded);
    EXPECT_EQ(again.fields(), record.fields());
    EXPECT_EQ(again.get("best")->at(1).get<double>(), 41.3);
    EXPECT_EQ(again.get("ratetime")->get<int64_t>(), -6000000000);
    EXPECT_FALSE(again.get("missing"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(RecordFileTest, NoFileIsAbsentAndEmptyWithoutAFuss) {
    RecordFile record(file, log);
    record.set("left", "over");
    EXPECT_EQ(record.load(), LoadResult::Absent);
    EXPECT_TRUE(record.fields().empty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "playerData.txt.bad"));
}

class DamagedRecord : public RecordFileTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(DamagedRecord, IsMovedAsideWholeAndTheRecordStartsEmpty) {
    write(file, GetParam());
    RecordFile record(file, log);
    EXPECT_EQ(record.load(), LoadResult::Damaged);
    EXPECT_TRUE(record.fields().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(contentsOf(folder / "playerData.txt.bad"), GetParam());
    EXPECT_EQ(log.lines().size(), 1u);

    record.set("musicOn", true);
    ASSERT_TRUE(record.save());
    EXPECT_EQ(contentsOf(folder / "playerData.txt.bad"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Contents, DamagedRecord,
                         ::testing::Values("", "{\"coins\": 12", "not json at all", "[1, 2, 3]",
                                           "42", "\"musicOn\"", "null",
                                           "{\"coins\": 1} {\"coins\": 2}",
                                           std::string("{\"co\0ins\": 1}", 13)));

TEST_F(RecordFileTest, EveryDamagedFileIsKeptUnderANumberOfItsOwn) {
    RecordFile record(file, log);
    for (const char* damage : {"first damage", "second damage", "third damage"}) {
        write(file, damage);
        EXPECT_EQ(record.load(), LoadResult::Damaged);
    }
    EXPECT_EQ(contentsOf(folder / "playerData.txt.bad"), "first damage");
    EXPECT_EQ(contentsOf(folder / "playerData.txt.bad.2"), "second damage");
    EXPECT_EQ(contentsOf(folder / "playerData.txt.bad.3"), "third damage");
    EXPECT_EQ(record.keptAs(), folder / "playerData.txt.bad.3");
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(RecordFileTest, ACopyAsideNeverGoesOverWhatHoldsItsName) {
    std::filesystem::create_directory(folder / "playerData.txt.bad");
    write(folder / "playerData.txt.bad" / "inside", "keep me");
    write(file, "damaged");
    RecordFile record(file, log);
    EXPECT_EQ(record.load(), LoadResult::Damaged);
    EXPECT_EQ(record.keptAs(), folder / "playerData.txt.bad.2");
    EXPECT_EQ(contentsOf(folder / "playerData.txt.bad.2"), "damaged");
    EXPECT_EQ(contentsOf(folder / "playerData.txt.bad/inside"), "keep me");
}

// Every name for a copy is taken: the damaged file stays where it is and no save may
// replace it.
TEST_F(RecordFileTest, ADamagedFileThatCannotBeKeptAsideIsNeverSavedOver) {
    std::filesystem::create_directory(folder / "playerData.txt.bad");
    for (int n = 2; n <= 99; ++n)
        std::filesystem::create_directory(folder / ("playerData.txt.bad." + std::to_string(n)));
    write(file, "{\"coins\": 9");
    RecordFile record(file, log);
    EXPECT_EQ(record.load(), LoadResult::Damaged);
    EXPECT_FALSE(record.keptAs());
    EXPECT_TRUE(log.contains("could not be moved aside"));
    record.set("musicOn", true);
    EXPECT_FALSE(record.save());
    EXPECT_TRUE(log.contains("not saving"));
    EXPECT_EQ(contentsOf(file), "{\"coins\": 9");

    // Repaired by hand: the next load may save again.
    write(file, R"({"coins": 9})");
    EXPECT_EQ(record.load(), LoadResult::Loaded);
    EXPECT_TRUE(record.save());
}

TEST_F(RecordFileTest, ACopyIsKeptBeforeARepairAndTheFileStays) {
    write(file, R"({"coins": "12345"})");
    RecordFile record(file, log);
    ASSERT_EQ(record.load(), LoadResult::Loaded);
    ASSERT_TRUE(record.keepCopyAside());
    EXPECT_EQ(record.keptAs(), folder / "playerData.txt.bad");
    EXPECT_EQ(contentsOf(folder / "playerData.txt.bad"), R"({"coins": "12345"})");
    record.set("coins", 0);
    EXPECT_TRUE(record.save());
    EXPECT_EQ(contentsOf(folder / "playerData.txt.bad"), R"({"coins": "12345"})");
}

TEST_F(RecordFileTest, WhenNoCopyCanBeKeptARepairIsNotSaved) {
    for (int n = 1; n <= 99; ++n)
        std::filesystem::create_directory(folder /
                                          (n == 1 ? std::string("playerData.txt.bad")
                                                  : "playerData.txt.bad." + std::to_string(n)));
    write(file, R"({"coins": "12345"})");
    RecordFile record(file, log);
    ASSERT_EQ(record.load(), LoadResult::Loaded);
    EXPECT_FALSE(record.keepCopyAside());
    record.set("coins", 0);
    EXPECT_FALSE(record.save());
    EXPECT_EQ(contentsOf(file), R"({"coins": "12345"})");
}

TEST_F(RecordFileTest, SavesAreCompact) {
    RecordFile record(file, log);
    record.set("best", json::array({1, 2, 3}));
    record.set("nested", {{"a", {{"b", json::array({json::object()})}}}});
    ASSERT_TRUE(record.save());
    EXPECT_EQ(contentsOf(file), record.fields().dump() + "\n");
}

// What may stand at the profile's path. None of these is read as a profile: each is
// moved aside at once (a pipe must not hold the game up, a device must not fill memory) and
// the record starts empty.
struct OddFile {
    std::string name;
    std::function<void(const std::filesystem::path&)> make;
    std::string reason;  // in the console line
};
void PrintTo(const OddFile& c, std::ostream* out) {
    *out << c.name;
}

std::string nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

class OddFiles : public RecordFileTest, public ::testing::WithParamInterface<OddFile> {};

TEST_P(OddFiles, AreDamagedAndMovedAside) {
    GetParam().make(file);
    RecordFile record(file, log);
    EXPECT_EQ(record.load(), LoadResult::Damaged);
    EXPECT_TRUE(record.fields().empty());
    EXPECT_EQ(record.keptAs(), folder / "playerData.txt.bad");
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::symlink_status(folder / "playerData.txt.bad")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
    EXPECT_TRUE(log.contains(GetParam().reason)) << log.lines().back();
    record.set("musicOn", true);
    EXPECT_TRUE(record.save());
    EXPECT_LT(std::filesystem::file_size(file), 100u);
}

INSTANTIATE_TEST_SUITE_P(
    AtThePath, OddFiles,
    ::testing::Values(
        OddFile{"Pipe", [](const auto& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
                "not a regular file"},
        OddFile{"LinkToEndlessRandomBytes",
                [](const auto& f) { std::filesystem::create_symlink("/dev/urandom", f); },
                "not a regular file"},
        OddFile{"LinkToEndlessZeros",
                [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
                "not a regular file"},
        OddFile{"OverFourMebibytes",
                [](const auto& f) {
                    write(f, "{\"musicOn\": true, \"pad\": \"" +
                                 std::string(skidline::engine::kMaxFileBytes, 'x') + "\"}");
                },
                "larger than"},
        OddFile{
            "NestedTwoHundredThousandDeep",
            [](const auto& f) { write(f, "{\"musicOn\": true, \"x\": " + nested(200000) + "}"); },
            "nested deeper than 64"},
        OddFile{"NestedSixtyFiveDeep",
                [](const auto& f) { write(f, "{\"x\": " + nested(64) + "}"); },
                "nested deeper than 64"}),
    [](const auto& info) { return info.param.name; });

TEST_F(RecordFileTest, NestingUpToTheBoundIsRead) {
    // Brackets inside texts are not nesting.
    write(file, "{\"x\": " + nested(63) + ", \"t\": \"" + std::string(100, '[') + "\\\"\"}");
    RecordFile record(file, log);
    EXPECT_EQ(record.load(), LoadResult::Loaded);
    EXPECT_TRUE(record.save());
}

TEST_F(RecordFileTest, AFolderWhereTheFileShouldBeIsMovedAsideNotLost) {
    std::filesystem::create_directory(file);
    write(file / "inside", "keep me");
    RecordFile record(file, log);
    EXPECT_EQ(record.load(), LoadResult::Damaged);
    EXPECT_EQ(contentsOf(folder / "playerData.txt.bad/inside"), "keep me");
    record.set("musicOn", true);
    EXPECT_TRUE(record.save());
}

TEST_F(RecordFileTest, LoadReplacesWhatWasInMemory) {
    write(file, R"({"coins": 5})");
    RecordFile record(file, log);
    record.set("chosen", 3);
    ASSERT_EQ(record.load(), LoadResult::Loaded);
    EXPECT_EQ(record.fields(), json({{"coins", 5}}));
}

TEST_F(RecordFileTest, TextThatIsNotUtf8IsSavedNotThrown) {
    RecordFile record(file, log);
    record.set("name", std::string("bad \xff\xfe bytes"));
    record.set("coins", 7);
    ASSERT_TRUE(record.save());
    RecordFile again(file, log);
    ASSERT_EQ(again.load(), LoadResult::Loaded);
    EXPECT_EQ(again.get("coins"), json(7));
    EXPECT_TRUE(again.get("name")->is_string());
}

TEST_F(RecordFileTest, AFailedSaveSaysSoAndLeavesTheOldFileWhole) {
    RecordFile record(file, log);
    record.set("coins", 1);
    ASSERT_TRUE(record.save());
    std::string before = contentsOf(file);

    // A file size limit makes writes fail the way a full disk does, even for root.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    record.set("best", json::array());
    for (int i = 0; i < 100; ++i)
        record.set("best", [&] {
            auto best = record.get("best").value();
            best.push_back(99999999);
            return best;
        }());
    bool saved = record.save();
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(saved);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(contentsOf(file), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
        << "the temporary file was left behind";
}

TEST_F(RecordFileTest, SavingIntoAMissingFolderSaysSo) {
    RecordFile record(folder / "gone/playerData.txt", log);
    record.set("coins", 1);
    EXPECT_FALSE(record.save());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(RecordFileTest, SavingOverAFolderFailsAndKeepsTheFolder) {
    std::filesystem::create_directory(file);
    RecordFile record(file, log);
    record.set("coins", 1);
    EXPECT_FALSE(record.save());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
