// Scripted runs through a real engine on the headless platform: virtual time, injected
// input, alerts answered, conditions waited for, trace dumps, and the exit codes.

#include "engine/harness/harness.h"

#include "engine/headless_fixture.h"
#include "engine/ui/dialogs.h"
#include "engine/ui/text_field.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace skidline::engine::harness {
namespace {

// The length of one virtual frame, about 16.67 ms, and so the slack allowed when a test checks at
// which frame something happened.
constexpr double kFrameMs = 1000.0 / 60.0;

// Gives each test an engine with two empty scenes, its dialogs, and a harness whose dumps are
// collected in a string. The scenes need only names, since the scripts check which one is current
// and not what it shows.
class HarnessTest : public HeadlessFixture {
  protected:
    HarnessTest() {
        for (const char* name : {"menu", "race"})
            engine->scenes().add(name, [] { return std::make_unique<Scene>(); });
    }

    // Parses and runs a script and returns the harness's exit code. A text that does not parse
    // fails the test here and gives -1; a step that parses but makes no sense is left for
    // harness.run() to refuse. EXPECT is used because ASSERT cannot return from a function with a
    // result.
    int run(const std::string& text) {
        auto parsed = parseScript(text);
        EXPECT_TRUE(parsed.script) << parsed.error;
        if (!parsed.script) return -1;
        return harness.run(*parsed.script, trace);
    }

    // Reads the trace as one JSON value per line, one for each dump. The trace is never cleared,
    // so dumps from several runs in one test add up.
    std::vector<Json> traceLines() const {
        std::vector<Json> lines;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }

    // Must stay above harness, which is built from it.
    ui::Dialogs dialogs{*engine};
    Harness harness{*engine, dialogs};
    std::ostringstream trace;
};

struct Timing {
    const char* name;
    const char* script;
    long frames;
};

// GoogleTest finds this by argument-dependent lookup and shows the script when a case fails,
// instead of the struct's raw bytes.
void PrintTo(const Timing& t, std::ostream* out) {
    *out << t.script;
}

class VirtualTime : public HarnessTest, public ::testing::WithParamInterface<Timing> {};

// Frames last 1000/60 ms: a wait runs whole frames until at least that much time has passed.
TEST_P(VirtualTime, StepsAdvanceWholeFrames) {
    ASSERT_EQ(run(GetParam().script), kAllStepsRan);
    EXPECT_EQ(engine->frameCount(), GetParam().frames);
    // The tolerance covers floating-point rounding only; being off by a frame would show as 16.67
    // ms.
    EXPECT_NEAR(engine->now(), GetParam().frames * kFrameMs, 1e-9);
}

// 100 ms is exactly 6 frames, and 10 ms still costs a whole one. A wait counts from where its step
// begins: two of 50 ms take 3 frames each, and a second after one frame ends at frame 61. A wait
// of 0 runs no frame at all.
INSTANTIATE_TEST_SUITE_P(Steps, VirtualTime,
                         ::testing::Values(Timing{"wait_a_second", "{\"wait\": 1000}", 60},
                                           Timing{"wait_100_ms", "{\"wait\": 100}", 6},
                                           Timing{"wait_under_a_frame", "{\"wait\": 10}", 1},
                                           Timing{"wait_nothing", "{\"wait\": 0}", 0},
                                           Timing{"three_frames", "{\"frames\": 3}", 3},
                                           Timing{"no_frames", "{\"frames\": 0}", 0},
                                           Timing{"two_waits", "{\"wait\": 50}\n{\"wait\": 50}", 6},
                                           Timing{"frame_then_wait",
                                                  "{\"frames\": 1}\n{\"wait\": 1000}", 61}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HarnessTest, UntilWaitsForTheConditionToHold) {
    engine->scenes().gotoScene("menu");
    // 500 ms is the time of frame 30, about halfway through the script's allowance of 1000 ms.
    engine->animator().after(500, [&] { engine->scenes().gotoScene("race"); });
    ASSERT_EQ(run("{\"until\": {\"scene\": \"race\"}, \"within\": 1000}\n{\"dump\": \"raced\"}"),
              kAllStepsRan);
    auto lines = traceLines();
    ASSERT_EQ(lines.size(), 1u);
    // The first frame at or after 500 ms, not the end of the allowance.
    EXPECT_GE(lines[0]["t"].get<double>(), 500 - 1e-9);
    EXPECT_LT(lines[0]["t"].get<double>(), 500 + kFrameMs);
}

TEST_F(HarnessTest, UntilThatNeverHoldsFailsAfterItsAllowance) {
    engine->scenes().gotoScene("menu");
    EXPECT_EQ(run("{\"frames\": 1}\n"
                  "{\"until\": {\"scene\": \"race\"}, \"within\": 200}\n"
                  "{\"dump\": \"never written\"}"),
              kStepFailed);
    // The failed step ends the run, so the dump after it leaves nothing in the trace.
    EXPECT_TRUE(traceLines().empty());
    // The allowance starts with the step, not with the run: one frame plus 200 ms is 216.67 ms, or
    // 13 frames. Giving up may take less than one frame more.
    EXPECT_GE(engine->now(), kFrameMs + 200 - 1e-9);
    EXPECT_LT(engine->now(), kFrameMs + 200 + kFrameMs);
    EXPECT_TRUE(log.contains("script line 2"));
    EXPECT_TRUE(log.contains("did not hold within 200 ms"));
    // The failure also reports the actual state, so a log alone shows why the wait ran out.
    EXPECT_TRUE(log.contains("scene is \"menu\""));
}

class BadStep : public HarnessTest, public ::testing::WithParamInterface<const char*> {};

// The bad line comes last: nothing before it may run either.
TEST_P(BadStep, StopsTheRunBeforeAnyStep) {
    EXPECT_EQ(run(std::string("{\"frames\": 5}\n# then\n") + GetParam()), kBadScript);
    EXPECT_EQ(engine->frameCount(), 0);
    EXPECT_TRUE(log.contains("script line 3")) << GetParam();
}

// Each of these is well-formed JSON, so it gets past parseScript() and is refused by the check of
// its content: unknown or doubled steps, missing or surplus fields, values of the wrong type or
// out of range, and empty names.
INSTANTIATE_TEST_SUITE_P(
    Steps, BadStep,
    ::testing::Values(
        "{\"jump\": 3}", "{\"wait\": 1, \"frames\": 2}", "{\"wait\": -5}", "{\"wait\": \"soon\"}",
        "{\"frames\": 1.5}", "{\"until\": {\"scene\": \"menu\"}}",
        "{\"until\": {\"weather\": \"rain\"}, \"within\": 10}",
        "{\"until\": {\"scene\": \"menu\", \"alert\": null}, \"within\": 10}",
        "{\"until\": {\"scene\": 4}, \"within\": 10}", "{\"touch\": \"began\", \"x\": 1}",
        "{\"touch\": \"pressed\", \"x\": 1, \"y\": 2}", "{\"tap\": [1]}",
        "{\"tap\": [1, 2], \"id\": 3}", "{\"key\": \"a\"}",
        "{\"key\": \"a\", \"phase\": \"sideways\"}", "{\"press\": \"\"}", "{\"alert\": 3}",
        "{\"type\": 7}", "{\"goto\": \"\"}", "{\"dump\": null}", "{\"screenshot\": \"\"}"));

struct AlertAnswerCase {
    const char* name;
    const char* step;
    // The index of the pressed button in the order given to showAlert(), or nullopt when the alert
    // is dismissed without one.
    ui::AlertAnswer answer;
};

void PrintTo(const AlertAnswerCase& c, std::ostream* out) {
    *out << c.step;
}

class AlertStep : public HarnessTest, public ::testing::WithParamInterface<AlertAnswerCase> {};

TEST_P(AlertStep, AnswersTheOpenAlert) {
    // Two layers of optional: the outer one is filled once the callback has run, the inner one is
    // empty for a dismissal. Without the outer layer, a dismissal would look like a callback that
    // never came.
    std::optional<ui::AlertAnswer> answered;
    dialogs.showAlert("Quit?", "Leave the game?", {"Yes", "No"},
                      [&](ui::AlertAnswer a) { answered = a; });
    // The extra frame leaves room for an answer that is delivered on the frame after the step.
    ASSERT_EQ(run(std::string(GetParam().step) + "\n{\"frames\": 1}"), kAllStepsRan);
    ASSERT_TRUE(answered);
    EXPECT_EQ(*answered, GetParam().answer);
    EXPECT_FALSE(dialogs.openAlert());
}

INSTANTIATE_TEST_SUITE_P(Labels, AlertStep,
                         ::testing::Values(AlertAnswerCase{"yes", "{\"alert\": \"Yes\"}", 0},
                                           AlertAnswerCase{"no", "{\"alert\": \"No\"}", 1},
                                           AlertAnswerCase{"dismissed", "{\"alert\": null}",
                                                           std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HarnessTest, AlertStepFailsWithoutTheButtonOrTheAlert) {
    EXPECT_EQ(run("{\"alert\": \"OK\"}"), kStepFailed);
    EXPECT_TRUE(log.contains("no alert is open"));

    dialogs.showAlert("Quit?", "", {"Yes", "No"}, nullptr);
    EXPECT_EQ(run("{\"alert\": \"Maybe\"}"), kStepFailed);
    // The message lists the labels that are there, so a mistyped one can be corrected from the
    // log.
    EXPECT_TRUE(log.contains("[\"Yes\",\"No\"]"));
    EXPECT_TRUE(dialogs.openAlert()) << "a wrong label must not close the alert";
}

TEST_F(HarnessTest, AlertConditionsSeeTheOpenAlert) {
    dialogs.showAlert("Paused", "", {"RESUME"}, nullptr);
    // The condition compares the alert's title; null holds only while no alert is open.
    EXPECT_TRUE(harness.holds({{"alert", "Paused"}}));
    EXPECT_FALSE(harness.holds({{"alert", "Quit?"}}));
    EXPECT_FALSE(harness.holds({{"alert", nullptr}}));
    dialogs.pressAlertButton("RESUME");
    EXPECT_TRUE(harness.holds({{"alert", nullptr}}));
}

TEST_F(HarnessTest, DumpHasEveryField) {
    engine->scenes().gotoScene("menu");
    // Takes the place of the default search for text objects, so the test needs no font or scene
    // content.
    harness.setTextsProvider([] { return std::vector<ShownText>{{"go!", 640, 360}}; });
    // A game module's section appears under its own key, next to the built-in fields.
    harness.addDumpSection("profile", [] { return Json{{"coins", 5}}; });
    dialogs.showAlert("Paused", "The race is paused.", {"RESUME", "QUIT"}, nullptr);
    // Drops whatever was logged during the setup, so that the dump's log holds just the line
    // below.
    log.takeNew();
    log.line("countdown over");
    ASSERT_EQ(run("{\"frames\": 2}\n{\"dump\": \"check\"}"), kAllStepsRan);

    auto lines = traceLines();
    ASSERT_EQ(lines.size(), 1u);
    const Json& dump = lines[0];
    EXPECT_EQ(dump["label"], "check");
    EXPECT_NEAR(dump["t"].get<double>(), 2 * kFrameMs, 1e-9);
    EXPECT_EQ(dump["frame"], 2);
    EXPECT_EQ(dump["scene"], "menu");
    EXPECT_EQ(dump["texts"], Json::parse(R"([{"text": "go!", "x": 640, "y": 360}])"));
    EXPECT_EQ(dump["alert"], Json::parse(R"({"title": "Paused", "message": "The race is paused.",
                                            "buttons": ["RESUME", "QUIT"]})"));
    EXPECT_EQ(dump["log"], Json::parse(R"(["countdown over"])"));
    EXPECT_EQ(dump["profile"], Json::parse(R"({"coins": 5})"));
}

TEST_F(HarnessTest, DumpOfAnEmptyScreen) {
    harness.setTextsProvider([] { return std::vector<ShownText>{}; });
    Json dump = harness.dump("nothing");
    // No scene has been entered yet, which is reported as an empty name.
    EXPECT_EQ(dump["scene"], "");
    EXPECT_EQ(dump["texts"], Json::array());
    EXPECT_TRUE(dump["alert"].is_null());
}

TEST_F(HarnessTest, DumpLogHoldsWhatWasSaidSinceThePreviousDump) {
    // The step's key selects the handler, which is given the whole step object and reads its own
    // value from it.
    harness.addStep("say", [&](const Json& step) {
        log.line(step["say"].get<std::string>());
        return StepResult::passed();
    });
    log.takeNew();
    ASSERT_EQ(run("{\"say\": \"one\"}\n{\"dump\": \"a\"}\n"
                  "{\"say\": \"two\"}\n{\"say\": \"three\"}\n{\"dump\": \"b\"}\n"
                  "{\"dump\": \"c\"}"),
              kAllStepsRan);
    auto lines = traceLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["log"], Json::parse(R"(["one"])"));
    EXPECT_EQ(lines[1]["log"], Json::parse(R"(["two", "three"])"));
    // Each dump takes the lines it reports, so a second dump right after another has none left.
    EXPECT_EQ(lines[2]["log"], Json::array());
}

TEST_F(HarnessTest, ByDefaultTextsAreTheVisibleTextObjects) {
    engine->scenes().gotoScene("menu");
    auto font = engine->resources().font("cartoon", 30);
    ASSERT_TRUE(font);
    const auto& view = engine->scenes().current()->view();
    auto shown = Text::make(font, "tap to play!");
    shown->x = 640;
    shown->y = 600;
    view->insert(shown);
    auto hidden = Text::make(font, "secret");
    hidden->isVisible = false;
    view->insert(hidden);

    // Only the visible text is listed, at the position the object has on the stage.
    auto texts = harness.shownTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "tap to play!");
    EXPECT_FLOAT_EQ(texts[0].x, 640);
    EXPECT_FLOAT_EQ(texts[0].y, 600);
    // The text condition has to agree with that list, so a script cannot wait successfully for a
    // text the player does not see.
    EXPECT_TRUE(harness.holds({{"text", "tap to play!"}}));
    EXPECT_FALSE(harness.holds({{"text", "secret"}}));
    EXPECT_FALSE(harness.holds({{"text", "tap to play"}})) << "texts match exactly";
}

TEST_F(HarnessTest, InjectedInputReachesTheGame) {
    engine->scenes().gotoScene("menu");
    auto button = Rect::make(50, 50);
    // A rectangle is placed by its centre, so the button covers 75 to 125 both ways. The tap at
    // (100, 100) hits it, while the touches around (300, 300) miss.
    button->x = 100;
    button->y = 100;
    engine->scenes().current()->view()->insert(button);
    int buttonTaps = 0;
    auto tapSub = button->onTap([&](const TapEvent&) {
        ++buttonTaps;
        return true;
    });
    std::vector<std::pair<TouchPhase, int>> touches;
    auto touchSub = engine->input().onTouch([&](const TouchEvent& e) {
        touches.emplace_back(e.phase, e.id);
        return false;
    });
    std::vector<std::string> keys;
    auto keySub = engine->input().onKey([&](const KeyEvent& e) {
        keys.push_back(e.name + (e.phase == KeyPhase::Down ? " down" : " up"));
        return false;
    });

    ASSERT_EQ(run("{\"tap\": [100, 100]}\n"
                  "{\"touch\": \"began\", \"x\": 300, \"y\": 300, \"id\": 2}\n"
                  "{\"touch\": \"moved\", \"x\": 310, \"y\": 300, \"id\": 2}\n"
                  "{\"touch\": \"ended\", \"x\": 310, \"y\": 300, \"id\": 2}\n"
                  "{\"press\": \"back\"}\n"
                  "{\"key\": \"s\", \"phase\": \"down\"}"),
              kAllStepsRan);
    EXPECT_EQ(buttonTaps, 1);
    // A tap is sent as a touch that begins and ends under id 1, so it appears in the listener's
    // record as well as at the button. The scripted touches keep the id they name.
    const std::vector<std::pair<TouchPhase, int>> expectedTouches = {{TouchPhase::Began, 1},
                                                                     {TouchPhase::Ended, 1},
                                                                     {TouchPhase::Began, 2},
                                                                     {TouchPhase::Moved, 2},
                                                                     {TouchPhase::Ended, 2}};
    EXPECT_EQ(touches, expectedTouches);
    EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up", "s down"}));
    // The script sends "s" down and never up, so the key still counts as held; a press sends both.
    EXPECT_TRUE(engine->input().isDown("s"));
}

TEST_F(HarnessTest, GameModulesAddConditionsAndSteps) {
    std::string gameState = "waiting";
    // v is the value the script wrote next to the condition's name.
    harness.addCondition("gameState", [&](const Json& v) { return gameState == v; });
    Json autopilot;
    harness.addStep("autopilot", [&](const Json& step) {
        autopilot = step;
        // The step itself passes at once. The state changes 50 ms later, 3 frames into the
        // following step, which therefore has to ask again on later frames and not just once.
        engine->animator().after(50, [&] { gameState = "playing"; });
        return StepResult::passed();
    });
    ASSERT_EQ(run("{\"autopilot\": true, \"laps\": 2}\n"
                  "{\"until\": {\"gameState\": \"playing\"}, \"within\": 100}"),
              kAllStepsRan);
    // Fields besides the step's own key are handed over unchanged, so a step can carry options.
    EXPECT_EQ(autopilot, Json::parse(R"({"autopilot": true, "laps": 2})"));
    EXPECT_EQ(gameState, "playing");
}

TEST_F(HarnessTest, FailingOrBrokenGameStepsFailTheRun) {
    harness.addStep("stall", [](const Json&) { return StepResult::failed("engine stalled"); });
    // The JSON library throws when a text is read as a number. The run has to turn that into a
    // failed step and not let the exception escape.
    harness.addStep("laps", [](const Json& step) {
        (void)step["laps"].get<int>();  // throws on a text
        return StepResult::passed();
    });
    EXPECT_EQ(run("{\"stall\": 1}"), kStepFailed);
    // The log names the line, quotes the step as compact JSON and gives the reason the handler
    // returned.
    EXPECT_TRUE(log.contains("script line 1: {\"stall\":1} failed: engine stalled"));
    EXPECT_EQ(run("{\"laps\": \"two\"}"), kStepFailed);
}

TEST_F(HarnessTest, TypeGoesToTheFocusedFieldOnly) {
    EXPECT_EQ(run("{\"type\": \"Ace\"}"), kStepFailed);
    EXPECT_TRUE(log.contains("no text field has the keyboard focus"));

    auto field = ui::TextField::make(dialogs, 640, 360, 400, 80);
    engine->stage().insert(field->view());
    // Typed text goes to the dialogs' focused field, so without this call the steps below would
    // fail like the one above.
    dialogs.setFocus(field.get());
    ASSERT_EQ(run("{\"type\": \"Ace\"}\n{\"type\": \" driver\"}"), kAllStepsRan);
    // The second step adds to the text of the first and does not replace it.
    EXPECT_EQ(field->text(), "Ace driver");
}

TEST_F(HarnessTest, GotoChangesSceneAndRefusesUnknownOnes) {
    ASSERT_EQ(run("{\"goto\": \"race\"}"), kAllStepsRan);
    EXPECT_EQ(engine->scenes().currentName(), "race");
    EXPECT_EQ(run("{\"goto\": \"garage\"}"), kStepFailed);
    // A refused scene change leaves the current scene as it was.
    EXPECT_EQ(engine->scenes().currentName(), "race");
    EXPECT_TRUE(log.contains("no scene named \"garage\""));
}

TEST_F(HarnessTest, ScreenshotNeedsAPlatformThatDraws) {
    const skidline::testing::ScratchFolder scratch("harness");
    const auto file = scratch / "shot.png";
    EXPECT_EQ(run("{\"screenshot\": \"" + file.string() + "\"}"), kStepFailed);
    EXPECT_TRUE(log.contains("headless platform draws nothing"));
    // A failed screenshot must not leave an empty file behind that a later check could take for a
    // picture.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(HarnessTest, QuitConditionFollowsTheApp) {
    EXPECT_TRUE(harness.holds({{"quit", false}}));
    engine->requestQuit();
    // Holds as soon as quitting is requested; no frame has to run in between.
    EXPECT_TRUE(harness.holds({{"quit", true}}));
}

TEST_F(HarnessTest, LogConditionSeesLinesSaidBeforeTheStep) {
    log.line("leaderboard: 10 rows");
    // With an allowance of 0 the condition must be tested before any time passes. It matches part
    // of a line, "10 rows" here, unlike the text condition, which wants the whole text.
    EXPECT_EQ(run("{\"until\": {\"log\": \"10 rows\"}, \"within\": 0}"), kAllStepsRan);
    EXPECT_EQ(run("{\"until\": {\"log\": \"11 rows\"}, \"within\": 0}"), kStepFailed);
}

}  // namespace
}  // namespace skidline::engine::harness
