// Which bitmap texts count as on screen, and how the harness sees them.

#include "engine/harness/harness.h"
#include "engine/ui/dialogs.h"
#include "engine/ui/text_layout.h"
#include "text/harness_hooks.h"
#include "text/text_fixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace skidline::text {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::FloatEq;
using ::testing::IsEmpty;

// Text is compared exactly and the coordinates within FloatEq's few units in the last place. Used
// inside ElementsAre, it also fixes how many texts are listed and in what order.
auto IsText(const std::string& string, float x, float y) {
    return AllOf(Field(&ShownText::text, string), Field(&ShownText::x, FloatEq(x)),
                 Field(&ShownText::y, FloatEq(y)));
}

TEST_F(TextFixture, ATextIsListedAtItsAnchorWhileShown) {
    GlyphList title, coins;
    // The centred title is expected at its anchor 640, not at the left edge where its first glyph
    // lands.
    text->displayText("tap to play!", title, 640, 500, 1, nullptr, Align::Center);
    text->displayText("coins: 5000", coins, 30, 60, 0.7f);
    EXPECT_THAT(text->shownTexts(),
                ElementsAre(IsText("tap to play!", 640, 500), IsText("coins: 5000", 30, 60)));
    text->removeText(title);
    EXPECT_THAT(text->shownTexts(), ElementsAre(IsText("coins: 5000", 30, 60)));
    // `coins` still holds the glyphs of the first string. Showing into the same list has to
    // replace them, so one entry is expected afterwards and not two, without a removeText in
    // between.
    text->displayText("coins: 4000", coins, 30, 60, 0.7f);
    EXPECT_THAT(text->shownTexts(), ElementsAre(IsText("coins: 4000", 30, 60)));
}

TEST_F(TextFixture, AnAnimatedTextCountsUntilItsLastGlyphIsGone) {
    GlyphList message;
    text->displayText("you win!", message, 640, 300, 1, nullptr, Align::Center, Animation::Wave);
    EXPECT_THAT(text->shownTexts(), ElementsAre(IsText("you win!", 640, 300)));
    // "you win!" has 8 characters, so the expected end is 2000 + 50 * 8 = 2400. The first check
    // stands at 2300, where the text still counts, and the second at 2500, where it is gone.
    runFor(2000 + 50 * 8 - 100);
    EXPECT_EQ(text->shownTexts().size(), 1u);
    runFor(200);
    EXPECT_THAT(text->shownTexts(), IsEmpty());
}

TEST_F(TextFixture, ATextInAGroupIsListedInContentUnitsWhileTheGroupIsShown) {
    auto screen = engine::Group::make();
    screen->x = 100;
    screen->y = -20;
    engine->stage().insert(screen);
    GlyphList label;
    text->displayText("credits", label, 640, 650, 0.6f, screen, Align::Center);
    // The group's offset is added to the anchor: 640 + 100 = 740 and 650 - 20 = 630. The text's
    // own scale of 0.6 leaves the listed place alone.
    EXPECT_THAT(text->shownTexts(), ElementsAre(IsText("credits", 740, 630)));
    screen->isVisible = false;  // a screen kept hidden behind the current one
    EXPECT_THAT(text->shownTexts(), IsEmpty());
    screen->isVisible = true;
    // The label's list is never handed to removeText; taking its group off the stage is enough to
    // end the listing.
    screen->removeSelf();
    EXPECT_THAT(text->shownTexts(), IsEmpty());
}

TEST_F(TextFixture, HarnessSeesBitmapTextsAndTheEngineTexts) {
    engine::ui::Dialogs dialogs(*engine);
    engine::harness::Harness harness(*engine, dialogs);
    // The harness is constructed from the engine and the dialogs alone, so the bitmap texts have
    // to be made known to it here, before it is asked about them.
    registerHarnessHooks(*text, harness);

    GlyphList best;
    text->displayText("best: 41.2", best, 640, 400, 0.6f, nullptr, Align::Center);
    engine::ui::TextLayout layout(engine->resources(), "cartoon", 30);
    auto label = layout.makeText("CANCEL", {1, 1, 1, 1});
    label->x = 200;
    label->y = 100;
    engine->stage().insert(label);

    EXPECT_TRUE(harness.holds({{"text", "best: 41.2"}}));
    EXPECT_TRUE(harness.holds({{"text", "CANCEL"}}));
    // "best: 41" is the beginning of the shown "best: 41.2", so this holds only if the condition
    // compares whole texts.
    EXPECT_FALSE(harness.holds({{"text", "best: 41"}}));
    auto texts = harness.dump("now")["texts"];
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]["text"], "best: 41.2");
    EXPECT_FLOAT_EQ(texts[0]["x"].get<float>(), 640);
    EXPECT_FLOAT_EQ(texts[0]["y"].get<float>(), 400);

    text->removeText(best);
    EXPECT_FALSE(harness.holds({{"text", "best: 41.2"}}));
}

// The "text" condition finds a text exactly when the dump lists it, whatever hides it.
TEST_F(TextFixture, TheTextConditionSeesWhatTheDumpLists) {
    engine::ui::Dialogs dialogs(*engine);
    engine::harness::Harness harness(*engine, dialogs);
    registerHarnessHooks(*text, harness);
    auto screen = engine::Group::make();
    engine->stage().insert(screen);
    GlyphList inScreen, onTop, gone;
    text->displayText("lap 1/2", inScreen, 100, 100, 0.7f, screen);
    text->displayText("1st", onTop, 100, 200, 0.7f);
    text->displayText("you win!", gone, 100, 300);
    text->removeText(gone);
    engine::ui::TextLayout layout(engine->resources(), "cartoon", 30);
    auto label = layout.makeText("RESUME", {1, 1, 1, 1});
    screen->insert(label);

    auto listed = [&](const std::string& wanted) {
        // The dump is kept in a named variable because a range-for over a member of a temporary
        // would read it after its end. It is taken anew on each call, since every case changes the
        // stage first.
        const engine::harness::Json dump = harness.dump("now");
        for (const auto& shown : dump["texts"])
            if (shown["text"] == wanted) return true;
        return false;
    };
    struct Case {
        const char* how;
        std::function<void()> change;
    };
    // The changes add up, so their order matters: "screen back" undoes "screen hidden", while the
    // label stays faded from the second case on.
    for (const Case& c :
         {Case{"as shown", [] {}}, Case{"label faded out", [&] { label->alpha = 0; }},
          Case{"screen hidden", [&] { screen->isVisible = false; }},
          Case{"screen back", [&] { screen->isVisible = true; }},
          Case{"one glyph gone", [&] { onTop[0]->removeSelf(); }},
          Case{"screen removed", [&] { screen->removeSelf(); }}}) {
        c.change();
        // "you win!" was removed before the loop and "lap 1" is only the start of a shown text, so
        // both sides also have to agree on what is absent.
        for (const char* wanted : {"lap 1/2", "1st", "you win!", "RESUME", "lap 1"})
            EXPECT_EQ(harness.holds({{"text", wanted}}), listed(wanted)) << c.how << ": " << wanted;
    }
    // This stands directly on the root, so removing the screen did not touch it; of its three
    // glyphs only the first was taken away.
    EXPECT_TRUE(harness.holds({{"text", "1st"}})) << "one glyph of it is still shown";
    EXPECT_FALSE(harness.holds({{"text", "lap 1/2"}}));
}

}  // namespace
}  // namespace skidline::text
