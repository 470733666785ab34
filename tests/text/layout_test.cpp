// Where the glyphs of a text stand: alignments, scales, the list a text is shown into, and
// where in the display tree the glyphs go.

#include "engine/ui/dialogs.h"
#include "text/text_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace skidline::text {
namespace {

using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::Pointwise;

// One row of text and the glyph centres expected for it. The pitch is 50 times the scale. With n
// glyphs, centre i is x + (i + 0.5) * pitch for Left, x - (n - i - 0.5) * pitch for Right and x +
// (i - (n - 1) / 2) * pitch for Center. So "abcd" centred on 640 begins at 640 - 1.5 * 50 = 565.
struct LayoutCase {
    const char* name;
    std::string text;
    float x, scale;
    Align align;
    std::vector<float> centres;  // worked out by hand from the 50-unit pitch

    // googletest prints a failing parameter through this operator, so the report shows the case's
    // name and not its raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const LayoutCase& c) {
        return out << c.name;
    }
};

// Only the table of cases needs a parameter; the other tests use TextFixture directly.
class LayoutTest : public TextFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, GlyphCentresFollowThePitch) {
    const LayoutCase& c = GetParam();
    GlyphList glyphs;
    text->displayText(c.text, glyphs, c.x, 300, c.scale, nullptr, c.align);
    ASSERT_EQ(glyphs.size(), c.text.size());
    EXPECT_THAT(xs(glyphs), Pointwise(FloatEq(), c.centres));
    // The y given is every glyph's own y, whatever the scale and alignment.
    for (const auto& glyph : glyphs) EXPECT_FLOAT_EQ(glyph->y, 300);
}

// The scale widens the pitch as well as the glyphs: "ab" ending at 400 with scale 2 has a pitch of
// 100, hence 250 and 350. At scale 0 the pitch is 0 and all the centres fall on the anchor.
INSTANTIATE_TEST_SUITE_P(
    Alignments, LayoutTest,
    ::testing::Values(
        // An odd count puts the middle glyph on the anchor; an even one straddles it.
        LayoutCase{"CenterOdd", "abc", 640, 1, Align::Center, {590, 640, 690}},
        LayoutCase{"CenterEven", "abcd", 640, 1, Align::Center, {565, 615, 665, 715}},
        // The row begins at x: the first centre is half a pitch in.
        LayoutCase{"LeftOdd", "abc", 100, 1, Align::Left, {125, 175, 225}},
        LayoutCase{"LeftEven", "ab", 100, 1, Align::Left, {125, 175}},
        // The row ends at x: the last centre is half a pitch short of it.
        LayoutCase{"RightOdd", "abc", 1000, 1, Align::Right, {875, 925, 975}},
        LayoutCase{"RightEven", "ab", 1000, 1, Align::Right, {925, 975}},
        LayoutCase{"HalfScaleCenter", "abc", 640, 0.5f, Align::Center, {615, 640, 665}},
        LayoutCase{"HalfScaleLeft", "ab", 0, 0.5f, Align::Left, {12.5f, 37.5f}},
        LayoutCase{"DoubleScaleLeft", "ab", 0, 2, Align::Left, {50, 150}},
        LayoutCase{"DoubleScaleRight", "ab", 400, 2, Align::Right, {250, 350}},
        // Out-of-range scales still set the pitch.
        LayoutCase{"ScaleTwelveLeft", "ab", 0, 12, Align::Left, {300, 900}},
        LayoutCase{"ScaleZeroCenter", "abc", 640, 0, Align::Center, {640, 640, 640}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both limits are excluded: 9.9 is applied, while 10 and 0 leave the glyphs at scale 1. The pitch
// has no such limit, so at scale 12 glyphs of natural size stand 600 apart, as in ScaleTwelveLeft.
TEST_F(TextFixture, ScaleSizesGlyphsOnlyStrictlyBetweenZeroAndTen) {
    struct Case {
        float scale, glyphScale;
    };
    for (Case c : {Case{0.5f, 0.5f}, Case{2, 2}, Case{9.9f, 9.9f}, Case{10, 1}, Case{12, 1},
                   Case{0, 1}, Case{-1, 1}}) {
        GlyphList glyphs;
        text->displayText("go", glyphs, 0, 0, c.scale);
        for (const auto& glyph : glyphs) {
            EXPECT_FLOAT_EQ(glyph->xScale, c.glyphScale) << "scale " << c.scale;
            EXPECT_FLOAT_EQ(glyph->yScale, c.glyphScale) << "scale " << c.scale;
        }
        // Each round has a new list, so the next displayText would not replace these glyphs by
        // itself.
        text->removeText(glyphs);
    }
}

TEST_F(TextFixture, DoubleScaleShowsGlyphsTwiceTheirNaturalSize) {
    GlyphList glyphs;
    text->displayText("7", glyphs, 0, 0, 2);
    // Stops the test here if no image was loaded, since the next lines read the texture's size.
    ASSERT_NE(glyphs[0]->texture(), nullptr);
    EXPECT_FLOAT_EQ(glyphs[0]->contentWidth(), 2.0f * glyphs[0]->texture()->width());
    EXPECT_FLOAT_EQ(glyphs[0]->contentHeight(), 2.0f * glyphs[0]->texture()->height());
}

// Letters, digits and the minus sign name their file by the character itself; space and the other
// signs tested here go by a word, such as "colon" for ':'. The paths are compared in the order of
// the text.
TEST_F(TextFixture, CharactersUseTheirGlyphImages) {
    GlyphList glyphs;
    text->displayText("a7 :.!/+,-", glyphs, 0, 0);
    std::vector<std::string> paths;
    // A glyph with no texture becomes "(none)", so it shows up as a mismatch in the list instead
    // of a null access.
    for (const auto& glyph : glyphs)
        paths.push_back(glyph->texture() ? glyph->texture()->path() : "(none)");
    EXPECT_THAT(paths, ElementsAreArray({"Images/chars/a.png", "Images/chars/7.png",
                                         "Images/chars/sp.png", "Images/chars/colon.png",
                                         "Images/chars/dot.png", "Images/chars/ex.png",
                                         "Images/chars/slash.png", "Images/chars/plus.png",
                                         "Images/chars/comma.png", "Images/chars/-.png"}));
}

TEST_F(TextFixture, StillTextIsShownAtOnceAndStays) {
    GlyphList glyphs;
    text->displayText("tap to play!", glyphs, 640, 500, 1, nullptr, Align::Center);
    for (const auto& glyph : glyphs) EXPECT_FLOAT_EQ(glyph->alpha, 1);
    runFor(10000);
    // The two spaces count as well: 3 + 1 + 2 + 1 + 5 = 12 glyphs.
    EXPECT_EQ(shownCount(glyphs), 12);
}

// The group is inserted before the text is shown, so the test can tell "above what was there" from
// "below the dialogs". Children are listed bottom to top.
TEST_F(TextFixture, WithoutParentGlyphsGoAboveEverythingButTheDialogs) {
    engine::ui::Dialogs dialogs(*engine);
    auto scene = engine::Group::make();
    engine->stage().insert(scene);
    GlyphList glyphs;
    text->displayText("ab", glyphs, 0, 0);
    const auto& children = engine->stage().root().children();
    // Guards the indexing from the end below.
    ASSERT_GE(children.size(), 3u);
    // Bottom to top: ..., the earlier group, the two glyphs, the dialogs' layer.
    EXPECT_EQ(children.back(), engine->stage().overlayLayer());
    EXPECT_EQ(children[children.size() - 2], glyphs[1]);
    EXPECT_EQ(children[children.size() - 3], glyphs[0]);
    // end() - 3 is the place of the first glyph, so the group must come somewhere before it; a
    // group that isn't found gives end() and fails too.
    EXPECT_TRUE(std::find(children.begin(), children.end(), scene) < children.end() - 3);
}

// The backdrop is a member before the text arrives, so it must keep index 0, with the glyphs after
// it in text order.
TEST_F(TextFixture, WithParentGlyphsGoOnTopOfItsMembers) {
    auto screen = engine::Group::make();
    engine->stage().insert(screen);
    auto backdrop = engine::Rect::make(100, 100);
    screen->insert(backdrop);
    GlyphList glyphs;
    text->displayText("ab", glyphs, 10, 20, 0.6f, screen, Align::Center);
    ASSERT_EQ(screen->numChildren(), 3u);
    EXPECT_EQ(screen->children()[0], backdrop);
    EXPECT_EQ(screen->children()[1], glyphs[0]);
    EXPECT_EQ(screen->children()[2], glyphs[1]);
}

TEST_F(TextFixture, ShowingIntoAListReplacesWhatItHeld) {
    GlyphList glyphs;
    text->displayText("furious", glyphs, 640, 100, 1, nullptr, Align::Center);
    // displayText refills the list, so this copy is what still reaches the seven old glyphs.
    auto longer = glyphs;
    text->displayText("go", glyphs, 640, 100, 1, nullptr, Align::Center);
    for (const auto& old : longer) EXPECT_TRUE(old->removed());
    EXPECT_EQ(glyphs.size(), 2u);
    // The list's size alone would also count glyphs already removed; this one checks that both are
    // on show.
    EXPECT_EQ(shownCount(glyphs), 2);
    // Only the two new glyphs remain in the display tree.
    EXPECT_EQ(engine->stage().root().numChildren(), 2u + 2u);  // scene and overlay layers
}

// Empty text still goes through the replacing step, so it works as a way to clear a list.
TEST_F(TextFixture, EmptyTextRemovesTheOldGlyphsAndShowsNothing) {
    GlyphList glyphs;
    text->displayText("12.3", glyphs, 0, 0);
    auto old = glyphs;
    text->displayText("", glyphs, 0, 0);
    for (const auto& glyph : old) EXPECT_TRUE(glyph->removed());
    EXPECT_TRUE(text->shownTexts().empty());
}

TEST_F(TextFixture, RemovingTwiceOrAfterTheGlyphsWentIsHarmless) {
    GlyphList glyphs;
    text->displayText("go!", glyphs, 640, 160, 2, nullptr, Align::Center, Animation::Pop);
    runFor(1100);  // the animation has removed every glyph by now
    EXPECT_EQ(shownCount(glyphs), 0);
    text->removeText(glyphs);
    text->removeText(glyphs);
    // Only the scene and overlay layers are left under the root.
    EXPECT_EQ(engine->stage().root().numChildren(), 2u);
    // The list can be shown into again.
    text->displayText("1", glyphs, 640, 160);
    EXPECT_EQ(shownCount(glyphs), 1);
}

// Q has no image. It occurs three times over the two texts, yet the log may name its file once
// only, so the missing image has to be remembered between calls.
TEST_F(TextFixture, CharacterWithoutImageIsABlankAtItsPitchToldOnce) {
    GlyphList glyphs;
    text->displayText("aQb", glyphs, 0, 0);
    text->displayText("QQ", glyphs, 0, 0);
    ASSERT_EQ(glyphs.size(), 2u);
    ASSERT_NE(glyphs[0]->texture(), nullptr);
    EXPECT_EQ(glyphs[0]->texture()->path(), "Images/chars/sp.png");
    // The blanks keep the full 50-unit pitch: 25 and 75, the centres of a row that begins at 0,
    // which also shows that Left is the default alignment.
    EXPECT_THAT(xs(glyphs), Pointwise(FloatEq(), std::vector<float>{25, 75}));
    auto mentions =
        std::count_if(log.lines().begin(), log.lines().end(),
                      [](const std::string& line) { return line.find("Q.png") != line.npos; });
    EXPECT_EQ(mentions, 1);
}

// Glyphs are made per byte, not per UTF-8 character, so this string of 5 bytes gives 5 glyphs.
TEST_F(TextFixture, OnlyPrintableAsciiNamesAFile) {
    GlyphList glyphs;
    // A control byte and the two bytes of a UTF-8 "é": blanks, each told once, no file tried.
    const std::string odd = "a\x07\xc3\xa9\x07";
    text->displayText(odd, glyphs, 0, 0);
    ASSERT_EQ(glyphs.size(), 5u);
    // Index 0 is the 'a', which has an image of its own.
    for (size_t i = 1; i < glyphs.size(); ++i)
        EXPECT_EQ(glyphs[i]->texture()->path(), "Images/chars/sp.png");
    auto told = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.find("no glyph") != line.npos;
    });
    // Four odd bytes, but 0x07 comes twice, which leaves three different ones to tell of.
    EXPECT_EQ(told, 3);
    // A "not found" line would mean that a file had been looked for under an odd byte's name.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("not found"), line.npos) << line;
}

}  // namespace
}  // namespace skidline::text
