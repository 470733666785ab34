// A text updated in place, as the race's speed and time are: what it shows is what showing it
// afresh shows, whatever changed, and the glyphs it keeps stay the same objects: a changed
// character only changes its glyph's picture, and only the glyphs past the old end are new.

#include "text/text_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace skidline::text {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

class UpdatedTextTest : public TextFixture {
  protected:
    // The glyphs of `glyphs` stand where, how and on top of the root as those of the same
    // text shown afresh.
    void expectShownAfresh(const std::string& string, float x, float y, float scale) {
        GlyphList afresh;
        text->displayText(string, afresh, x, y, scale);
        ASSERT_EQ(glyphs.size(), afresh.size()) << string;
        for (size_t i = 0; i < afresh.size(); ++i) {
            EXPECT_FALSE(glyphs[i]->removed()) << string << " " << i;
            EXPECT_EQ(glyphs[i]->texture(), afresh[i]->texture()) << string << " " << i;
            EXPECT_FLOAT_EQ(glyphs[i]->x, afresh[i]->x) << string << " " << i;
            EXPECT_FLOAT_EQ(glyphs[i]->y, afresh[i]->y) << string << " " << i;
            EXPECT_FLOAT_EQ(glyphs[i]->xScale, afresh[i]->xScale) << string << " " << i;
            EXPECT_FLOAT_EQ(glyphs[i]->alpha, afresh[i]->alpha) << string << " " << i;
        }
        text->removeText(afresh);
        // Bottom to top: ..., the text's glyphs in order, the dialogs' layer.
        const auto& children = engine->stage().root().children();
        ASSERT_GE(children.size(), glyphs.size() + 1);
        const auto top = children.end() - 1 - static_cast<long>(glyphs.size());
        EXPECT_TRUE(std::equal(glyphs.begin(), glyphs.end(), top)) << string;
    }

    GlyphList glyphs;
};

TEST_F(UpdatedTextTest, ShowsWhatShowingItAfreshShows) {
    struct Step {
        const char* text;
        float x, y, scale;
    };
    for (const Step& step :
         {Step{"time: 9.8", 830, 60, 0.8f}, Step{"time: 9.9", 830, 60, 0.8f},
          Step{"time: 9.9", 830, 60, 0.8f},                                      // the same again
          Step{"time: 10.0", 830, 60, 0.8f},                                     // longer
          Step{"time: 10.1", 830, 60, 0.8f}, Step{"time: 10.2", 830, 70, 0.8f},  // moved
          Step{"time: 10.3", 830, 70, 1},                                        // scaled
          Step{"", 830, 70, 1}, Step{"go", 830, 70, 1}}) {
        text->updateText(step.text, glyphs, step.x, step.y, step.scale);
        expectShownAfresh(step.text, step.x, step.y, step.scale);
        if (*step.text)
            EXPECT_THAT(text->shownTexts(), ElementsAre(Field(&ShownText::text, step.text)));
        else
            EXPECT_TRUE(text->shownTexts().empty());
    }
    EXPECT_EQ(engine->stage().root().numChildren(), 2u + 2u) << "only the last glyphs stay";
}

TEST_F(UpdatedTextTest, KeepsTheGlyphsOfEveryPlaceThatStays) {
    struct Step {
        const char *from, *to;
        std::vector<size_t> kept;  // indexes whose glyphs stay
    };
    for (const Step& step : {Step{"v: 187 km/h", "v: 191 km/h", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                             Step{"time: 12.9", "time: 13", {0, 1, 2, 3, 4, 5, 6, 7}},  // shorter
                             Step{"time: 13", "time: 13.1", {0, 1, 2, 3, 4, 5, 6, 7}},  // longer
                             Step{"v: 9 km/h", "v: 10 km/h", {0, 1, 2, 3, 4, 5, 6, 7, 8}}}) {
        text->updateText(step.from, glyphs, 30, 60, 0.8f);
        const GlyphList before = glyphs;
        text->updateText(step.to, glyphs, 30, 60, 0.8f);
        for (size_t i = 0; i < before.size(); ++i) {
            const bool kept = std::count(step.kept.begin(), step.kept.end(), i) > 0;
            EXPECT_EQ(i < glyphs.size() && glyphs[i] == before[i], kept) << step.to << " " << i;
            EXPECT_EQ(before[i]->removed(), !kept) << step.to << " " << i;
        }
        expectShownAfresh(step.to, 30, 60, 0.8f);
    }
}

TEST_F(UpdatedTextTest, ComesOnTopAndLastAsAFreshTextWould) {
    GlyphList lap;
    text->updateText("time: 1.0", glyphs, 830, 60, 0.8f);
    text->displayText("lap 1/2", lap, 830, 140, 0.7f);
    text->updateText("time: 1.1", glyphs, 830, 60, 0.8f);
    EXPECT_THAT(text->shownTexts(), ElementsAre(Field(&ShownText::text, "lap 1/2"),
                                                Field(&ShownText::text, "time: 1.1")));
    expectShownAfresh("time: 1.1", 830, 60, 0.8f);
    // A glyph taken away meanwhile: the text is made afresh.
    glyphs[2]->removeSelf();
    text->updateText("time: 1.2", glyphs, 830, 60, 0.8f);
    expectShownAfresh("time: 1.2", 830, 60, 0.8f);
    EXPECT_THAT(text->shownTexts(), ElementsAre(Field(&ShownText::text, "lap 1/2"),
                                                Field(&ShownText::text, "time: 1.2")));
}

}  // namespace
}  // namespace skidline::text
