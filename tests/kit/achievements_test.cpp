// The kit's achievements in the real game, loaded and driven the way a script does it: the
// unlocked list and its file, the list overlay's rows, CLOSE and Back, and the notices.

#include "kit/achievements.h"
#include "app/game_fixture.h"
#include "kit/values.h"
#include "screens/register_scenes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace skidline::kit {
namespace {

// One frame at 60 a second, about 16.67 ms. The timing checks step one or two of these to land
// just before or just after an edge.
constexpr double kFrameMs = 1000.0 / 60;

// Runs the game with its real scenes, so the achievements are tested in the place where scripts
// use them. Some tests drive them through harness steps, others by direct calls.
class AchievementsTest : public ::skidline::app::GameFixture {
  protected:
    void registerScenes(::skidline::app::Game& g) override { screens::registerScenes(g); }

    // Goes through loadAchievements() each time. The tests count on repeated calls giving the same
    // state: what one call unlocks is looked up through the next.
    Achievements& kit() { return game->loadAchievements(); }
    // Gives three achievements through a script step. unlock() counts them from 1 while the list's
    // rows count from 0, so "Furious" is unlock(3) but row 2.
    void loadList() {
        const auto step = nlohmann::json::parse(
            R"({"achievements": {"init": [["First win", 500], ["All five tracks", 1500],)"
            R"( ["Furious", 3000]]}})");
        ASSERT_TRUE(harness->runStep(step).ok);
    }
    // Reads the file afresh on each call, so a check against it sees what was saved and not what
    // the kit holds in memory.
    nlohmann::json fileUnlocked() const {
        std::ifstream in(dataDir / "achievements.txt");
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false)["unlocked"];
    }
    // The texts drawn in a row of the list.
    std::vector<std::string> rowTexts(int index) const {
        // Texts come out depth first in child order, so the expected vectors also fix the order in
        // which a row's texts were added.
        std::vector<std::string> texts;
        // A std::function, because the lambda has to call itself by name for nested groups.
        std::function<void(const engine::Group&)> walk = [&](const engine::Group& group) {
            for (const auto& child : group.children()) {
                if (child->kind() == engine::ObjectKind::Group)
                    walk(static_cast<const engine::Group&>(*child));
                else if (child->kind() == engine::ObjectKind::Text)
                    texts.push_back(static_cast<const engine::Text&>(*child).text());
            }
        };
        // Reads game->achievements directly, so kit() or a script step must have loaded it first.
        // A row without a group gives an empty vector, which fails the comparison instead of
        // crashing.
        if (auto* row = game->achievements->list()->rowGroup(index)) walk(*row);
        return texts;
    }
    // Call this only for a row that is drawn, since the group is used without a null check. The
    // cast relies on the row's first child being its background rectangle.
    engine::Color rowColour(int index) const {
        auto* row = game->achievements->list()->rowGroup(index);
        return static_cast<const engine::Rect&>(*row->children().front()).fill;
    }
    // Top of the visible screen. Notice heights are checked relative to it: t - 50 at the start
    // and t + 80 at rest.
    float t() const { return game->values->t; }
};

// Follows one notice through its life: down in 400 ms, at rest until 3000 ms, then up and gone by
// 3400 ms.
TEST_F(AchievementsTest, TheFirstUnlockPaysSavesTheNameAndSlidesANoticeInAndOut) {
    loadList();
    EXPECT_TRUE(log.contains("creating data cabinet"));
    EXPECT_EQ(kit().unlock(2), 1500);
    EXPECT_EQ(fileUnlocked().dump(), R"(["All five tracks"])");
    ASSERT_EQ(kit().notices().size(), 1u);
    // Held in a handle of the test's own, because the kit's list is already empty when removed()
    // is asked at the end.
    const auto notice = kit().notices().front();
    EXPECT_FLOAT_EQ(notice->y, t() - 50);
    EXPECT_FLOAT_EQ(notice->x, game->values->x);
    runFor(400);
    EXPECT_FLOAT_EQ(notice->y, t() + 80);
    // Brings the clock to one frame short of 3000 ms, about 2983. The two frames that follow carry
    // it to about 3017, just past the turn.
    runFor(3000 - 400 - kFrameMs);
    EXPECT_FLOAT_EQ(notice->y, t() + 80) << "still down just before 3000 ms";
    runFor(2 * kFrameMs);
    EXPECT_LT(notice->y, t() + 80) << "on its way up";
    runFor(400);
    EXPECT_TRUE(kit().notices().empty()) << "gone after 3.4 s";
    EXPECT_TRUE(notice->removed());
}

// Relies on the order of the notice's children: the box comes first and the text last, with the
// title line ahead of the reward.
TEST_F(AchievementsTest, TheNoticeSaysWhatWasUnlockedAndWhatItPays) {
    loadList();
    kit().unlock(1);
    const auto notice = kit().notices().front();
    std::vector<std::string> lines;
    std::function<void(const engine::Group&)> walk = [&](const engine::Group& group) {
        for (const auto& child : group.children()) {
            if (child->kind() == engine::ObjectKind::Group)
                walk(static_cast<const engine::Group&>(*child));
            else if (child->kind() == engine::ObjectKind::Text)
                lines.push_back(static_cast<const engine::Text&>(*child).text());
        }
    };
    walk(*notice);
    EXPECT_EQ(lines, (std::vector<std::string>{"Achievement unlocked: \"First win\"!",
                                               "You've been rewarded with 500 coins."}));
    const auto& box = static_cast<const engine::Rect&>(*notice->children().front());
    EXPECT_FLOAT_EQ(box.width(), 0.8f * game->values->w);
    EXPECT_FLOAT_EQ(box.height(), 120);
    EXPECT_FLOAT_EQ(box.strokeWidth, 5);
    // 110 is the box's 120 less one stroke width of 5 at the top and at the bottom.
    EXPECT_LE(notice->children().back()->contentHeight(), 110);
}

// One refused unlock, with the exact lines it must log, in order.
struct Refused {
    const char* what;
    int index;
    std::vector<std::string> lines;
};

TEST_F(AchievementsTest, ARepeatedOrUnknownUnlockPaysNothingAndChangesNothing) {
    loadList();
    kit().unlock(1);
    // Longer than the 3.4 s a notice lives, so an empty notice list further down means that the
    // refused call made no new one.
    runFor(4000);
    // With three achievements loaded, 4 is one past the end and 0 one before the start. Both log
    // the wrong ID line and then the same line as a repeat.
    const Refused cases[] = {
        {"the same again", 1, {"already unlocked"}},
        {"past the list", 4, {"wrong achievement ID for unlock", "already unlocked"}},
        {"before the first", 0, {"wrong achievement ID for unlock", "already unlocked"}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        // Marks the end of the log before the call, so only the lines this case adds are compared.
        const size_t from = log.lines().size();
        EXPECT_EQ(kit().unlock(c.index), 0);
        EXPECT_TRUE(kit().notices().empty());
        EXPECT_EQ(std::vector<std::string>(log.lines().begin() + static_cast<long>(from),
                                           log.lines().end()),
                  c.lines);
        EXPECT_EQ(kit().unlocked(), std::vector<std::string>{"First win"});
        EXPECT_EQ(fileUnlocked().dump(), R"(["First win"])");
    }
}

// Unlocking the third achievement must change row 2 and leave row 0 alone. A locked row has three
// texts, with the price last; an unlocked one has two and a lighter background.
TEST_F(AchievementsTest, TheListShowsLockedAndUnlockedRowsApart) {
    loadList();
    kit().unlock(3);
    ASSERT_TRUE(harness->runStep({{"achievements", "show"}}).ok);
    runFrames(1);
    ASSERT_TRUE(kit().list());
    EXPECT_EQ(kit().list()->numRows(), 3);
    EXPECT_EQ(rowTexts(0),
              (std::vector<std::string>{"First win", "Unlock to get:", " 500 coins!"}));
    EXPECT_EQ(rowTexts(2), (std::vector<std::string>{"Furious", "Already unlocked!"}));
    EXPECT_EQ(rowColour(0), (engine::Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(rowColour(2), (engine::Color{0.5f, 0.5f, 0.5f, 1})) << "swapped when unlocked";
    EXPECT_TRUE(kit().closeButton());
    EXPECT_EQ(kit().closeButton()->label(), "CLOSE");
}

// Without a list, show() still has to open a closable overlay, so a script that calls it too early
// does not leave the player stuck.
TEST_F(AchievementsTest, ShowBeforeInitGivesAnEmptyListWithClose) {
    kit().show();
    runFrames(1);
    ASSERT_TRUE(kit().list());
    EXPECT_EQ(kit().list()->numRows(), 0);
    ASSERT_TRUE(kit().closeButton());
    EXPECT_EQ(kit().state(), "activated");
}

// The list goes at once, but ok() stays false for 300 ms. The checks fall at about 267 ms, still
// busy, and at 301 ms, idle again.
TEST_F(AchievementsTest, CloseAndBackLeaveItBusyFor300MsAndTheScreenAlone) {
    engine->scenes().gotoScene("tracks");
    runFor(500);
    loadList();
    // Both ways of closing run on the same kit, so the second round also shows that the list can
    // be opened again after a close.
    for (const char* how : {"CLOSE", "back"}) {
        SCOPED_TRACE(how);
        kit().show();
        runFrames(1);
        if (std::string(how) == "back") {
            EXPECT_TRUE(pressKey("back"));
            EXPECT_TRUE(log.contains("back clicked"));
        } else {
            auto* close = kit().closeButton();
            tap(close->view()->x, close->view()->y);
        }
        EXPECT_FALSE(kit().list());
        runFor(300 - 2 * kFrameMs);
        EXPECT_FALSE(kit().ok());
        runFor(2 * kFrameMs + 1);
        EXPECT_TRUE(kit().ok());
        // Gives a scene change time to happen, in case the Back key had reached the track
        // selection too.
        runFor(500);
        EXPECT_EQ(scene(), "tracks") << "the Back key only closed the list";
    }
    EXPECT_TRUE(pressKey("back")) << "every Back release is reported handled";
}

// Unlocks the third before the first, so the saved order can be told apart from the order of the
// list.
TEST_F(AchievementsTest, TheUnlockedNamesSurviveARestartInUnlockOrder) {
    loadList();
    kit().unlock(3);
    kit().unlock(1);
    relaunch();
    // No list has been given in the new run yet, so these names can only come from the file.
    EXPECT_EQ(kit().unlocked(), (std::vector<std::string>{"Furious", "First win"}));
    EXPECT_EQ(fileUnlocked().dump(), R"(["Furious","First win"])");
    // A name an older list gave stays in the file.
    kit().init({{"First win", 500}});
    // Pays 0 because "First win" is already among the saved names, although init() has just
    // replaced the list.
    EXPECT_EQ(kit().unlock(1), 0);
    EXPECT_EQ(fileUnlocked().dump(), R"(["Furious","First win"])");
}

TEST_F(AchievementsTest, ADamagedFileIsKeptAsideAndTheListStartsEmpty) {
    // Each text is valid JSON of the wrong shape: a string for the array, numbers for names, the
    // key absent, and an array at the top.
    for (const char* damaged :
         {R"({"unlocked": "First win"})", R"({"unlocked": [1, 2]})", R"({"other": []})", "[]"}) {
        SCOPED_TRACE(damaged);
        // Each case's copy is the first one kept (later ones would be numbered .bad.2, ...).
        std::filesystem::remove(dataDir / "achievements.txt.bad");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the relaunch.
        std::ofstream(dataDir / "achievements.txt", std::ios::trunc) << damaged;
        relaunch();
        EXPECT_TRUE(kit().unlocked().empty());
        std::ifstream in(dataDir / "achievements.txt.bad");
        std::stringstream kept;
        kept << in.rdbuf();
        // The copy must match the damaged text byte for byte, while a fresh file with an empty
        // array takes its place.
        EXPECT_EQ(kept.str(), damaged);
        EXPECT_EQ(fileUnlocked().dump(), "[]");
    }
}

// The unlocks are 1000 ms apart, so the first notice ends at about 3400 ms and the second at 4400.
// At 1400 ms both are at rest, at the same height; at 3800 ms one is left.
TEST_F(AchievementsTest, TwoNoticesCanShowAtOnce) {
    loadList();
    kit().unlock(1);
    runFor(1000);
    kit().unlock(2);
    ASSERT_EQ(kit().notices().size(), 2u);
    runFor(400);
    const auto dump = harness->dump("two")["achievements"];
    EXPECT_EQ(dump["notices"].size(), 2u);
    EXPECT_FLOAT_EQ(dump["notices"][0]["y"].get<float>(), t() + 80);
    EXPECT_FLOAT_EQ(dump["notices"][1]["y"].get<float>(), t() + 80);
    runFor(2400);
    EXPECT_EQ(kit().notices().size(), 1u) << "the first went first";
}

}  // namespace
}  // namespace skidline::kit
