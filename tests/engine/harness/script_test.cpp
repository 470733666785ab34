// Reading a script: JSON Lines with blank lines and '#' comments, every step an object, and
// a problem reported with the line it is on.

#include "engine/harness/script.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace skidline::engine::harness {
namespace {

// Feeds script text to parseScript and paths to loadScript, then checks the one result shape both
// return: either a script with its steps, or an error text with the line it belongs to. Line
// numbers count from 1 over the raw text, so skipped lines still count, and 0 means the problem
// lies with the file as a whole.
TEST(Script, KeepsStepsWithTheirLineNumbers) {
    auto parsed = parseScript(
        "# a showcase visit\n"
        "\n"
        "{\"wait\": 5}\n"
        "   # an indented comment\r\n"
        "  {\"dump\": \"here\"}  \r\n");
    // Asserted rather than expected, because the lines below reach through the script and index
    // its steps.
    ASSERT_TRUE(parsed.script) << parsed.error;
    const auto& steps = parsed.script->steps;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].step, Json({{"wait", 5}}));
    EXPECT_EQ(steps[1].line, 5);
    EXPECT_EQ(steps[1].step, Json({{"dump", "here"}}));
}

TEST(Script, EmptyScriptHasNoSteps) {
    for (const char* text : {"", "\n\n", "# nothing to do\n"}) {
        auto parsed = parseScript(text);
        ASSERT_TRUE(parsed.script) << text;
        EXPECT_TRUE(parsed.script->steps.empty()) << text;
    }
}

struct BadLine {
    const char* text;
    int line;
};

class MalformedScript : public ::testing::TestWithParam<BadLine> {};

TEST_P(MalformedScript, NamesTheLine) {
    auto parsed = parseScript(GetParam().text);
    EXPECT_FALSE(parsed.script);
    EXPECT_EQ(parsed.errorLine, GetParam().line) << parsed.error;
    EXPECT_FALSE(parsed.error.empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, MalformedScript,
                         ::testing::Values(BadLine{"{\"wait\": 1}\n{\"wait\": ", 2},
                                           BadLine{"\n\n[1, 2]", 3},
                                           BadLine{"# a comment\n\"just text\"\n", 2},
                                           BadLine{"{\"frames\": 1}\r\n{oops}\r\n", 2},
                                           BadLine{"{\"dump\": \"a\"} {\"dump\": \"b\"}", 1},
                                           BadLine{"{\"wait\": 1}\n\n\n\n42", 5}));

TEST(Script, MissingFileIsNotOnALine) {
    auto parsed = loadScript("/nonexistent/folder/steps.jsonl");
    EXPECT_FALSE(parsed.script);
    EXPECT_EQ(parsed.errorLine, 0);
    EXPECT_NE(parsed.error.find("steps.jsonl"), std::string::npos) << parsed.error;
}

// A folder opens as a stream that reads nothing: it must not pass as an empty script.
TEST(Script, WhatIsNotAFileIsRefused) {
    skidline::testing::ScratchFolder folder;
    for (const std::filesystem::path& path : {folder.path(), std::filesystem::path("/dev/null")}) {
        auto parsed = loadScript(path);
        EXPECT_FALSE(parsed.script) << path;
        EXPECT_EQ(parsed.errorLine, 0);
        EXPECT_NE(parsed.error.find("is not a file"), std::string::npos) << parsed.error;
    }
}

}  // namespace
}  // namespace skidline::engine::harness
