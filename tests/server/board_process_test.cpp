// The skidline-board program itself: a board file that keeps every answered write when the
// server is killed at random moments, and a clean stop on SIGTERM.

#include "server/support/child_process.h"
#include "server/support/free_port.h"
#include "server/support/running_board.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

namespace skidline::testing {
namespace {

// Each test runs the board program as a child process on a SQLite store in a scratch folder and
// talks to it over HTTP. The fixture makes a board with the known test codes before a server
// starts, then keeps the port and the store address fixed, so a restarted server serves the same
// data at the same place. pid_ holds the running child or -1, and a test that has waited for its
// child sets it back to -1 before starting another. codesIn turns the output of new-board into
// this struct, whose fields stay empty when the output has another form.
struct BoardCodesPrinted {
    std::string privateCode, publicCode;
};

std::string writerName(int i) {
    return std::string("w").append(std::to_string(i));
}

class BoardProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        store_ = "sqlite:" + (folder_ / "board.sqlite").string();
        ASSERT_EQ(
            runProgram(SKIDLINE_BOARD_PROGRAM, {"new-board", "--store", store_, "--private",
                                                kTestPrivateCode, "--public", kTestPublicCode}),
            0);
        port_ = freePort();
        ASSERT_GT(port_, 0);
    }
    void TearDown() override {
        // A positive pid_ here is a child that no test has waited for yet, so it is killed rather
        // than left holding the port.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitForExit(pid_, 10);
        }
    }

    void startServer() {
        // The limit of 1000000 entries keeps eviction out of the kill test. The earliest writes
        // there have the lowest scores, so a small limit would drop w0 first and look like a lost
        // write.
        pid_ = startProgram(SKIDLINE_BOARD_PROGRAM,
                            {"--listen", "127.0.0.1:" + std::to_string(port_), "--store", store_,
                             "--threads", "4", "--max-entries", "1000000"});
        ASSERT_GT(pid_, 0);
        ASSERT_TRUE(waitForPort(port_, 10)) << "the server did not start listening";
    }

    ScratchFolder folder_{"board-program"};
    std::string store_;
    int port_ = 0;
    pid_t pid_ = -1;
};

TEST_F(BoardProgram, EveryAnsweredWriteSurvivesKillNine) {
    startServer();
    // One writer adds w0, w1, ... with scores 0, 1, ..., whether the server is up or not,
    // and notes which adds were answered OK.
    std::atomic<bool> writing{true};
    std::mutex ackedMutex;
    std::vector<int> acked;
    std::thread writer([&] {
        // i grows even when an add fails, so no name is used twice and each score is the number in
        // its name: w12 can only hold 12.
        for (int i = 0; writing; ++i) {
            Answer answer =
                httpGet(port_, writePath("/add/" + writerName(i) + "/" + std::to_string(i)));
            // An add cut off by a kill may or may not have been stored, so only a complete OK
            // counts as a promise to check later.
            if (answer.status == 200 && answer.body == "OK") {
                std::lock_guard lock(ackedMutex);
                acked.push_back(i);
            }
        }
    });
    std::random_device seedSource;
    unsigned seed = seedSource();
    SCOPED_TRACE("kill moments drawn with seed " + std::to_string(seed));
    std::mt19937 random(seed);
    constexpr int kKills = 8;
    for (int round = 0; round < kKills; ++round) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution(30, 250)(random)));
        kill(pid_, SIGKILL);
        waitForExit(pid_, 10);
        pid_ = -1;
        startServer();
    }
    writing = false;
    // After the join no other thread touches acked, so the checks below read it without the mutex.
    writer.join();

    Answer board = httpGet(port_, readPath("/pipe"));
    ASSERT_EQ(board.status, 200);
    std::map<std::string, std::string> scores;
    std::istringstream lines(board.body);
    for (std::string line; std::getline(lines, line);) {
        size_t bar = line.find('|');
        // For a line that starts "w12|12|" the first bar is at 3 and the second at 6, so the score
        // is the 6 - 3 - 1 = 2 characters from index 4.
        scores[line.substr(0, bar)] = line.substr(bar + 1, line.find('|', bar + 1) - bar - 1);
    }
    ASSERT_GE(acked.size(), size_t{kKills}) << "too few writes were answered to tell anything";
    // The map gives an empty string for a name that is not on the board, so a lost w12 fails as ""
    // against "12".
    for (int i : acked)
        EXPECT_EQ(scores[writerName(i)], std::to_string(i)) << "answered OK, then lost";
    std::cout << acked.size() << " answered writes, " << kKills << " kills, " << scores.size()
              << " entries on the board\n";
}

// The codes new-board prints: "private code: " and 44 letters and digits, "public code:  "
// and 24 lower-case hex digits.
BoardCodesPrinted codesIn(const std::string& output) {
    std::smatch m;
    std::regex form("private code: ([A-Za-z0-9]+)\n[^\n]*\npublic code:  ([0-9a-f]+)\n");
    if (!std::regex_search(output, m, form)) return {};
    return {m[1], m[2]};
}

TEST_F(BoardProgram, NewBoardMakesFreshCodesOfTheRightForm) {
    ProgramRun first =
        runProgramForOutput(SKIDLINE_BOARD_PROGRAM, {"new-board", "--store", store_});
    ProgramRun second =
        runProgramForOutput(SKIDLINE_BOARD_PROGRAM, {"new-board", "--store", store_});
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    BoardCodesPrinted a = codesIn(first.output), b = codesIn(second.output);
    EXPECT_EQ(a.privateCode.size(), 44u) << first.output;
    EXPECT_EQ(a.publicCode.size(), 24u) << first.output;
    EXPECT_NE(a.privateCode, b.privateCode);
    EXPECT_NE(a.publicCode, b.publicCode);

    // The printed codes work; the codes given again make nothing new; half of another
    // board's pair, or codes of the wrong form, are refused.
    startServer();
    EXPECT_EQ(httpGet(port_, "/lb/" + a.privateCode + "/add/bob/10").body, "OK");
    // Only the first 7 characters are compared, because the line ends with a date that differs
    // from run to run.
    EXPECT_EQ(httpGet(port_, "/lb/" + a.publicCode + "/pipe").body.substr(0, 7), "bob|10|");
    EXPECT_EQ(httpGet(port_, readPath("/pipe")).body, "") << "another board saw the write";
    EXPECT_EQ(runProgram(SKIDLINE_BOARD_PROGRAM, {"new-board", "--store", store_, "--private",
                                                  a.privateCode, "--public", a.publicCode}),
              0);
    EXPECT_EQ(runProgram(SKIDLINE_BOARD_PROGRAM, {"new-board", "--store", store_, "--private",
                                                  a.privateCode, "--public", b.publicCode}),
              1);
    EXPECT_EQ(runProgram(SKIDLINE_BOARD_PROGRAM, {"new-board", "--store", store_, "--private",
                                                  "short", "--public", b.publicCode}),
              2);
}

TEST_F(BoardProgram, StopsCleanlyOnSigterm) {
    startServer();
    ASSERT_EQ(httpGet(port_, writePath("/add/bob/10")).body, "OK");
    kill(pid_, SIGTERM);
    EXPECT_EQ(waitForExit(pid_, 10), 0);
    pid_ = -1;
    // A second server on the same file shows that the write outlived the first process.
    startServer();
    EXPECT_EQ(httpGet(port_, readPath("/pipe")).body.substr(0, 7), "bob|10|");
}

}  // namespace
}  // namespace skidline::testing
