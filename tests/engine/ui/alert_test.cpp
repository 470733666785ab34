// Alerts through a real headless engine: answers by button, by a tap outside and by Back, the
// queue, and how an open alert stands between the player and the game.

#include "engine/ui/dialogs.h"
#include "support/scratch_folder.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace skidline::engine::ui {
namespace {

class AlertTest : public UiFixture {
  protected:
    // Shows an alert whose answers are collected in `answers`.
    void show(const std::string& title, std::vector<std::string> buttons) {
        dialogs->showAlert(title, "message of " + title, std::move(buttons),
                           [this, title](AlertAnswer a) {
                               answers.push_back({title, a});
                           });
    }

    // A point on the visible screen well away from the centred box.
    std::pair<float, float> outsideTheBox() const {
        const ContentMetrics& m = engine->stage().metrics();
        return {m.screenOriginX + 15, m.screenOriginY + 15};
    }

    std::vector<std::pair<std::string, AlertAnswer>> answers;
};

TEST_F(AlertTest, TappingAButtonAnswersWithItsIndex) {
    const std::vector<std::string> labels = {"later", "MAYBE", "LET'S RATE IT!"};
    for (int pressed = 0; pressed < 3; ++pressed) {
        SCOPED_TRACE(labels[pressed]);
        answers.clear();
        show("Do you like this game?", labels);
        ASSERT_TRUE(tapText(labels[pressed]));
        runFrames(1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].second, AlertAnswer(pressed));
        EXPECT_FALSE(dialogs->openAlert());
    }
}

TEST_F(AlertTest, OtherWaysOfClosingAreDismissals) {
    struct Case {
        const char* how;
        std::function<void()> close;
    };
    const std::vector<Case> cases = {
        {"tap outside the box",
         [this] {
             auto [x, y] = outsideTheBox();
             tap(x, y);
         }},
        {"Back key", [this] { pressKey("back"); }},
        {"dismissAlert", [this] { EXPECT_TRUE(dialogs->dismissAlert()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        answers.clear();
        show("GAME PAUSED", {"RESUME", "QUIT"});
        c.close();
        runFrames(1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].second, std::nullopt);
        EXPECT_FALSE(dialogs->openAlert());
    }
}

// A modal alert closes only by a button: taps anywhere off its buttons do nothing, and Back
// presses the button it names, unseen by the game.
TEST_F(AlertTest, AModalAlertClosesOnlyByAButtonAndBackPressesItsOwn) {
    std::vector<KeyEvent> seen;
    auto listener = engine->input().onKey([&](const KeyEvent& e) {
        seen.push_back(e);
        return true;
    });
    dialogs->showAlert("GAME PAUSED", "Game is paused. Resume or quit?", {"RESUME", "QUIT"},
                       [this](AlertAnswer a) {
                           answers.push_back({"GAME PAUSED", a});
                       },
                       {.modal = true, .backButton = 0});
    const ContentMetrics& m = engine->stage().metrics();
    const float left = m.screenOriginX + 3, top = m.screenOriginY + 3;
    const float right = m.screenOriginX + m.actualContentWidth - 3;
    const float bottom = m.screenOriginY + m.actualContentHeight - 3;
    for (auto [x, y] : {std::pair{left, top},
                        {right, top},
                        {left, bottom},
                        {right, bottom},
                        {m.screenOriginX + m.actualContentWidth / 2, bottom}})
        tap(x, y);
    ASSERT_TRUE(tapText("GAME PAUSED"));
    runFrames(2);
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(dialogs->openAlert());

    pressKey("back");
    runFrames(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].second, AlertAnswer(0)) << "Back is RESUME";
    EXPECT_FALSE(dialogs->openAlert());
    EXPECT_TRUE(seen.empty());
}

TEST_F(AlertTest, TapInsideTheBoxOffTheButtonsKeepsItOpen) {
    show("CREDITS", {"OK"});
    // The title sits inside the box, above the button.
    ASSERT_TRUE(tapText("CREDITS"));
    runFrames(2);
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(dialogs->openAlert());
    EXPECT_EQ(dialogs->openAlert()->title, "CREDITS");
}

TEST_F(AlertTest, BackOnlyDismissesTheAlertAndTheGameNeverSeesIt) {
    std::vector<KeyEvent> seen;
    auto listener = engine->input().onKey([&](const KeyEvent& e) {
        seen.push_back(e);
        return true;
    });
    show("EXIT?", {"CANCEL", "EXIT"});
    pressKey("back");
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(seen.empty());

    // With no alert open the game hears Back again, press and release.
    pressKey("back");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "back");
    EXPECT_EQ(seen[1].phase, KeyPhase::Up);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AlertTest, AlertsWaitTheirTurnInOrder) {
    bool openWhileAnswering = true;
    dialogs->showAlert("first", "", {"OK"}, [&](AlertAnswer a) {
        answers.push_back({"first", a});
        openWhileAnswering = dialogs->openAlert().has_value();
        // Shown while answering: it waits behind the one already waiting.
        show("from the answer", {"OK"});
    });
    show("second", {"OK"});
    ASSERT_EQ(dialogs->openAlert()->title, "first");
    EXPECT_EQ(dialogs->waitingAlerts(), 1u);

    std::vector<std::string> opened;
    while (auto open = dialogs->openAlert()) {
        opened.push_back(open->title);
        ASSERT_TRUE(dialogs->pressAlertButton("OK"));
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"first", "second", "from the answer"}));
    EXPECT_FALSE(openWhileAnswering);
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(AlertTest, TheGameKeepsRunningBehindAnOpenAlert) {
    int frames = 0;
    auto counter = engine->onFrame([&](const FrameEvent&) { ++frames; });
    auto car = Rect::make(10, 10);
    engine->stage().sceneLayer()->insert(car);
    engine->animator().to(car, {.time = 500, .x = 500});
    show("GAME PAUSED", {"RESUME", "QUIT"});

    runFor(1000);
    EXPECT_EQ(frames, 60);
    EXPECT_FLOAT_EQ(car->x, 500);
    EXPECT_TRUE(dialogs->openAlert());
}

TEST_F(AlertTest, TouchesNeverReachTheGameUnderAnOpenAlert) {
    const ContentMetrics& m = engine->stage().metrics();
    // A game object covering the whole visible screen, under everything the alert shows.
    auto under = spyAt(m.screenOriginX + m.actualContentWidth / 2,
                       m.screenOriginY + m.actualContentHeight / 2, m.actualContentWidth,
                       m.actualContentHeight);
    show("Not enough coins", {"OK"});

    ASSERT_TRUE(tapText("Not enough coins"));  // on the box
    auto [x, y] = outsideTheBox();
    drag({{x, y}, {x + 200, y + 100}});  // on the backdrop, too far to be a tap
    EXPECT_TRUE(dialogs->openAlert());
    // The tap that presses OK closes the alert, and must not go on to what lay under it.
    ASSERT_TRUE(tapText("OK"));
    runFrames(1);

    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(under->touches, 0);
    EXPECT_EQ(under->taps, 0);
    // Once closed, the game is reachable again.
    tap(x, y);
    EXPECT_EQ(under->taps, 1);
}

TEST_F(AlertTest, TheBackdropCoversTheWholeVisibleScreenOfAnyWindow) {
    struct Window {
        int width, height;
    };
    // Wider and taller than the content's 16:9, and resized while the alert is open.
    for (Window window : {Window{2560, 720}, Window{1024, 1024}}) {
        SCOPED_TRACE(window.width);
        answers.clear();
        engine->stage().setWindowSize(1280, 720);
        show("CREDITS", {"OK"});
        engine->stage().setWindowSize(window.width, window.height);
        runFrames(1);
        const ContentMetrics& m = engine->stage().metrics();
        ASSERT_TRUE(m.screenOriginX < 0 || m.screenOriginY < 0);
        // The far corner of the visible screen, outside the content area.
        tap(m.screenOriginX + m.actualContentWidth - 3,
            m.screenOriginY + m.actualContentHeight - 3);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].second, std::nullopt);
    }
}

TEST_F(AlertTest, ALongMessageKeepsTheButtonsOnScreen) {
    // A server's error page, many screens long.
    std::string response;
    for (int i = 0; i < 3000; ++i) response += "error7 ";
    dialogs->showAlert("error", "Response from server: " + response, {"OK"}, [](AlertAnswer) {});
    const ContentMetrics& m = engine->stage().metrics();
    Text* ok = findText(engine->stage().root(), "OK");
    ASSERT_NE(ok, nullptr);
    auto [x, y] = centreOf(*ok);
    EXPECT_GT(y, m.screenOriginY);
    EXPECT_LT(y, m.screenOriginY + m.actualContentHeight);
    ASSERT_TRUE(tapText("OK"));
    EXPECT_FALSE(dialogs->openAlert());
}

TEST(AlertWithoutFonts, StillShowsAndAnswers) {
    Log log;
    log.setEcho(false);
    const skidline::testing::ScratchFolder empty("no-assets");
    auto platform = std::make_unique<HeadlessPlatform>(log);
    Engine engine(log, std::move(platform), empty.path());
    AlertAnswer got;
    {
        Dialogs dialogs(engine);
        dialogs.showAlert("EXIT?", "Do you want to exit the game?", {"CANCEL", "EXIT"},
                          [&](AlertAnswer a) { got = a; });
        engine.step();
        EXPECT_TRUE(dialogs.pressAlertButton("EXIT"));
    }
    EXPECT_EQ(got, AlertAnswer(1));
    EXPECT_TRUE(log.contains("font not found"));
}

}  // namespace
}  // namespace skidline::engine::ui
