// Wrapping and fitting text, in the game's own font (or the stand-in widths when the font
// has not been generated): whatever the widths, lines never overflow and no text is lost.

#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace skidline::engine::ui {
namespace {

class TextLayoutTest : public UiFixture {
  protected:
    TextLayout layout{engine->resources(), "cartoon", 32};

    static std::vector<std::string> words(const std::vector<std::string>& lines) {
        std::vector<std::string> all;
        for (const auto& line : lines) {
            std::istringstream in(line);
            for (std::string word; in >> word;) all.push_back(word);
        }
        return all;
    }
};

TEST_F(TextLayoutTest, WrappedLinesFitAndKeepEveryWord) {
    const std::string text = "You have beaten all opponents and tracks! Congratulations!";
    // From just wide enough for the longest word, so no word needs splitting.
    float narrow = layout.width("Congratulations!") + 1;
    for (float width : {narrow, 1.5f * narrow, 2.5f * narrow, 5000.0f}) {
        SCOPED_TRACE(width);
        auto lines = layout.wrap(text, width);
        for (const auto& line : lines) EXPECT_LE(layout.width(line), width) << line;
        EXPECT_EQ(words(lines), words({text}));
    }
    EXPECT_EQ(layout.wrap(text, 5000).size(), 1u);
    EXPECT_GT(layout.wrap(text, narrow).size(), 2u);
}

TEST_F(TextLayoutTest, LineBreaksAlwaysBreak) {
    auto lines = layout.wrap("Unlock to get:\n 500 coins!", 5000);
    EXPECT_EQ(lines, (std::vector<std::string>{"Unlock to get:", "500 coins!"}));
}

TEST_F(TextLayoutTest, AWordTooLongForALineIsSplitBetweenCharacters) {
    // Euro signs: three bytes each, never to be cut apart.
    std::string word;
    for (int i = 0; i < 40; ++i) word += "\xE2\x82\xAC";
    float width = layout.width("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC") + 1;
    auto lines = layout.wrap(word, width);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(layout.width(line), width);
        EXPECT_EQ(line.size() % 3, 0u);
        joined += line;
    }
    EXPECT_EQ(joined, word);
    EXPECT_GE(lines.size(), 40u / 3);
}

TEST_F(TextLayoutTest, TooManyLinesEndInAnEllipsis) {
    auto lines = layout.wrap("one two three four five six seven eight nine ten", 120, 3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines.back().ends_with("...")) << lines.back();
    EXPECT_LE(layout.width(lines.back()), 120);
}

TEST_F(TextLayoutTest, TheTailThatFitsIsTheEndOfTheText) {
    const std::string text = "a\xC3\xB1o-very-long-player-name-\xF0\x9F\x98\x80";
    for (float width : {0.0f, 60.0f, 150.0f, 10000.0f}) {
        SCOPED_TRACE(width);
        std::string tail = layout.tailThatFits(text, width);
        EXPECT_LE(layout.width(tail), width);
        EXPECT_TRUE(text.ends_with(tail));
        // Cut between characters: the tail is whole UTF-8.
        EXPECT_EQ(utf8Count(tail) + utf8Count(text.substr(0, text.size() - tail.size())),
                  utf8Count(text));
    }
    EXPECT_EQ(layout.tailThatFits(text, 10000), text);
}

}  // namespace
}  // namespace skidline::engine::ui
