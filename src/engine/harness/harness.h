#pragma once
// The harness drives a running engine from a script: it runs frames, injects touches, keys
// and typing, answers alerts, waits for conditions and writes trace dumps. The command line
// (`skidline --headless --script FILE`) and in-process tests use the same object.
//
// Steps (one JSON object each; the step's kind is its one key naming a known step):
//   {"wait": MS}                          frames until MS more of virtual time has passed
//   {"frames": N}                         N frames
//   {"until": COND, "within": MS}         frames until COND holds; fails after MS without it
//   {"touch": PHASE, "x": X, "y": Y, "id": N}   PHASE began|moved|ended|cancelled, id 1
//   {"tap": [X, Y]}                       a touch that begins and ends at the point
//   {"key": NAME, "phase": "down"|"up"}, {"press": NAME}   press is down then up
//   {"alert": LABEL}, {"alert": null}     press the open alert's button; dismiss it
//   {"type": TEXT}                        text input for the focused text field
//   {"goto": SCENE}                       change scene directly (a debugging aid)
//   {"dump": LABEL}                       one trace line (see trace.h)
//   {"screenshot": PATH}                  the frame as a PNG (a rendering platform only)
// Conditions (one key each): {"scene": NAME}, {"alert": TITLE} ({"alert": null}: none open),
// {"text": STRING} (a text showing exactly STRING is on screen), {"log": SUBSTRING} (a
// console line so far contains it), {"quit": true} (the app asked to close).
// Game modules add conditions, dump sections and step kinds of their own.
//
// Touches, keys and text are injected between frames, as a platform delivers them at the
// start of the next one.

#include "engine/engine.h"
#include "engine/harness/script.h"
#include "engine/harness/trace.h"
#include "engine/ui/dialogs.h"

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace skidline::engine::harness {

// Exit codes of a scripted run.
enum RunResult : int {
    kAllStepsRan = 0,
    kStepFailed = 1,
    kBadScript = 2,  // also bad usage on the command line
};

struct StepResult {
    bool ok = true;
    std::string failure;  // what was expected and what was found

    static StepResult passed() { return {}; }
    static StepResult failed(std::string why) { return {false, std::move(why)}; }
};

// Whether one of the engine's own text objects, visible on screen, shows exactly `text`.
bool engineShowsText(const Stage& stage, const std::string& text);

class Harness {
  public:
    Harness(Engine& engine, ui::Dialogs& dialogs);

    // A condition `{NAME: VALUE}`; `holds` gets VALUE.
    void addCondition(std::string name, std::function<bool(const Json& value)> holds);
    // A section NAME of every dump.
    void addDumpSection(std::string name, std::function<Json()> section);
    // A step kind `{NAME: ...}`; `run` gets the whole step object.
    void addStep(std::string name, std::function<StepResult(const Json& step)> run);
    // What the `texts` of a dump and the "text" condition see. By default: the engine's
    // own text objects that are visible on screen.
    void setTextsProvider(std::function<std::vector<ShownText>()> provider);
    // Whether a text showing exactly the string is on screen, as the texts provider would list
    // it, without listing them all: a step waiting on a text asks every frame.
    void setTextFinder(std::function<bool(const std::string&)> finder);

    // Checks every step first (a bad one gives kBadScript and runs nothing), then runs them
    // in order, stopping at the first that fails (kStepFailed). Problems are console lines
    // naming the script line.
    int run(const Script& script, std::ostream& trace);

    // For in-process tests: one step, checked and run; a dump as it would be traced.
    StepResult runStep(const Json& step);
    // "" when the step is well formed, else what is wrong with it.
    std::string checkStep(const Json& step) const;
    bool holds(const Json& condition) const;
    Json dump(const std::string& label);
    std::vector<ShownText> shownTexts() const;

  private:
    struct StepKind {
        std::function<std::string(const Json& step)> check;  // nullptr: anything goes
        std::function<StepResult(const Json& step)> run;
    };
    void addBuiltInSteps();
    void addBuiltInConditions();
    std::string stepKind(const Json& step, std::string& problem) const;
    std::string checkCondition(const Json& condition) const;
    std::string describeState() const;

    StepResult wait(double ms);
    StepResult runUntil(const Json& condition, double within);
    StepResult touch(const Json& step);
    StepResult answerAlert(const Json& label);
    StepResult type(const std::string& text);
    StepResult screenshot(const std::string& path);

    Engine& engine_;
    ui::Dialogs& dialogs_;
    std::map<std::string, StepKind> steps_;
    std::map<std::string, std::function<bool(const Json&)>> conditions_;
    std::map<std::string, std::function<Json()>> sections_;
    std::function<std::vector<ShownText>()> texts_;
    std::function<bool(const std::string&)> findText_;
    std::ostream* trace_ = nullptr;  // while run() is going
};

}  // namespace skidline::engine::harness
