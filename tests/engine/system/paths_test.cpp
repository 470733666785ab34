/*
 * Checks where the documents folder ends up: at a given path, created with its parents, or under
 * XDG_DATA_HOME when no path is given. A failure is an empty result and one log line.
 */
#include "engine/system/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "support/scratch_folder.h"

using skidline::engine::documentsFolder;
using skidline::engine::Log;
using skidline::testing::ScratchFolder;

namespace {

TEST(DocumentsFolder, GivenFolderIsCreatedWithItsParents) {
    Log log;
    log.setEcho(false);
    ScratchFolder scratch;
    auto folder = documentsFolder(log, scratch / "a/b/data");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(std::filesystem::is_directory(*folder));
    EXPECT_TRUE(std::filesystem::equivalent(*folder, scratch / "a/b/data"));
    EXPECT_TRUE(folder->is_absolute());
}

TEST(DocumentsFolder, AFileInTheWayIsOneLineAndNothing) {
    Log log;
    log.setEcho(false);
    ScratchFolder scratch;
    std::ofstream(scratch / "taken") << "not a folder";
    EXPECT_FALSE(documentsFolder(log, scratch / "taken"));
    // Here the file stands where a parent folder is needed, so creating the path fails too.
    EXPECT_FALSE(documentsFolder(log, scratch / "taken/below"));
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(DocumentsFolder, WithoutAFolderGivenUsesTheUsersDataFolder) {
    Log log;
    log.setEcho(false);
    ScratchFolder scratch;
    std::string old = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
    auto folder = documentsFolder(log);
    // The variable is restored before the ASSERT, which would leave the test early. An empty old
    // value is treated as unset.
    if (old.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", old.c_str(), 1);
    ASSERT_TRUE(folder);
    EXPECT_TRUE(std::filesystem::equivalent(*folder, scratch / "skidline"));
}

}  // namespace
