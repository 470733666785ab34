/*
 * Kills a separate writer process among its saves 80 times and checks after each kill that the
 * file loads and agrees with itself. startWriter returns once the writer has reported its first
 * save through a pipe; the test then waits a drawn delay, kills the writer, reaps it and loads the
 * file. The runs share one file and the writer continues from what it finds there, so the count
 * must not fall from one run to the next.
 */
#include "engine/storage/record_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "support/scratch_folder.h"

extern char** environ;

using skidline::engine::Log;
using skidline::engine::RecordFile;
using skidline::testing::ScratchFolder;

namespace {

// Starts the writer and returns once it has saved for the first time, so the kill that
// follows lands among its saves however slowly the machine runs today.
pid_t startWriter(const std::filesystem::path& file) {
    // The argument list needs writable characters, so both paths are held in strings that live
    // until the spawn is done.
    std::string program = SKIDLINE_CRASH_WRITER;
    std::string target = file.string();
    char* argv[] = {program.data(), target.data(), nullptr};
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own write end before reading. Otherwise a writer that died before
    // its first save would leave the read waiting forever instead of seeing the end of the pipe.
    close(pipeEnds[1]);
    char saved = 0;
    bool underWay = error == 0 && read(pipeEnds[0], &saved, 1) == 1;
    close(pipeEnds[0]);
    // An ASSERT cannot be used here, since it returns without a value.
    EXPECT_TRUE(underWay) << "the writer did not start saving";
    return error == 0 ? child : -1;
}

TEST(CrashSafety, AKilledSaveAlwaysLeavesAWholeFile) {
    Log log;
    log.setEcho(false);
    ScratchFolder folder;
    auto file = folder / "playerData.txt";
    std::mt19937 delays(20240105);  // fixed, so a failing run can be repeated
    std::uniform_int_distribution<int> microseconds(0, 20000);
    size_t lastCount = 0;

    for (int run = 0; run < 80; ++run) {
        pid_t child = startWriter(file);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(delays)));
        kill(child, SIGKILL);
        int status = 0;
        // The writer must be reaped before the file is read, so that it can no longer change it.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in run " << run;

        RecordFile record(file, log);
        auto result = record.load();
        ASSERT_EQ(result, RecordFile::LoadResult::Loaded) << "run " << run;
        auto items = record.get("items").value();
        auto count = record.get("count").value().get<size_t>();
        ASSERT_EQ(items.size(), count) << "run " << run;
        for (size_t i = 0; i < items.size(); ++i) ASSERT_EQ(items[i], i);
        // The padding makes file lengths go down as well as up: 996 items give 996 characters, 997
        // give none.
        ASSERT_EQ(record.get("padding").value().get<std::string>().size(), count % 997);
        ASSERT_GE(count, lastCount) << "an older save came back in run " << run;
        lastCount = count;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "playerData.txt.bad"));

    // A save cut short leaves its temporary file; the next good save clears it away.
    RecordFile record(file, log);
    record.load();
    ASSERT_TRUE(record.save());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"playerData.txt"});
}

}  // namespace
