/*
 * Checks a record of named fields that is saved as one JSON object and loaded back as Loaded,
 * Absent or Damaged. The tests plant raw bytes with write, read them back with contentsOf, and
 * count log lines to tell quiet outcomes from reported ones. Damaged content is moved to the same
 * name with .bad added and the record starts empty. A failed save must leave what was there before
 * and no extra file in the folder.
 */
#include "engine/storage/record_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>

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

// The unnamed stream is closed at the end of the statement, so the text is in the file before the
// next call loads it. Binary mode keeps zero bytes and line ends as given.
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
    // Below the 32-bit minimum of -2147483648, so the field has to travel as a 64-bit integer.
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
    // Exact equality is meant: the number must be written with enough digits to read back as the
    // same double.
    EXPECT_EQ(again.get("best")->at(1).get<double>(), 41.3);
    EXPECT_EQ(again.get("ratetime")->get<int64_t>(), -6000000000);
    EXPECT_FALSE(again.get("missing"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(RecordFileTest, NoFileIsAbsentAndEmptyWithoutAFuss) {
    RecordFile record(file, log);
    // A field is set first to show that load empties the record even when there is no file.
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
    // Saving a new record must not touch the damaged file put aside earlier.
    EXPECT_EQ(contentsOf(folder / "playerData.txt.bad"), GetParam());
}

// Covers an empty file, a cut-off object, plain text, valid JSON that is not an object, two
// objects in a row and a zero byte inside a key. The last case gives its length, 13, because a
// string built from the bare literal would stop at the zero byte.
INSTANTIATE_TEST_SUITE_P(Contents, DamagedRecord,
                         ::testing::Values("", "{\"coins\": 12", "not json at all", "[1, 2, 3]",
                                           "42", "\"musicOn\"", "null",
                                           "{\"coins\": 1} {\"coins\": 2}",
                                           std::string("{\"co\0ins\": 1}", 13)));

// The second damaged file takes the place of the first under the .bad name, and both are logged.
TEST_F(RecordFileTest, TheNewestDamagedFileIsTheOneKept) {
    RecordFile record(file, log);
    write(file, "first damage");
    EXPECT_EQ(record.load(), LoadResult::Damaged);
    write(file, "second damage");
    EXPECT_EQ(record.load(), LoadResult::Damaged);
    EXPECT_EQ(contentsOf(folder / "playerData.txt.bad"), "second damage");
    EXPECT_EQ(log.lines().size(), 2u);
}

// The folder is moved with its contents, which also frees the name for the next save.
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

// The bytes ff and fe cannot occur in UTF-8, and nlohmann's dump throws on such text by default.
// The test asks that the field still loads as a string, not what stands in for the bad bytes.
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
    // Just the soft limit is lowered, so it can be raised again afterwards. With SIGXFSZ ignored,
    // a write past the limit returns an error instead of ending the process.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    record.set("best", json::array());
    // Grows the array by one number per round. A hundred numbers of eight digits with 99 commas
    // take at least 899 bytes, well over the limit of 200.
    for (int i = 0; i < 100; ++i)
        record.set("best", [&] {
            auto best = record.get("best").value();
            best.push_back(99999999);
            return best;
        }());
    bool saved = record.save();
    // The limit holds for the whole process, so it is put back before any check can fail and
    // report.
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

// The one entry counted at the end is the folder itself, so the failed save left no temporary file
// beside it.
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
