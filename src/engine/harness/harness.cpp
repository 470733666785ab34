/*
 * Runs scripts of JSON steps against the engine and reports how they went. Each step kind is an
 * entry in steps_ that pairs a check of its arguments with the function that carries it out, and
 * conditions_ does the like for what "until" can wait for. A script is checked as a whole before
 * its first step runs, then stops at the first failure. Time moves only where a step calls
 * engine_.step(), which among the built-in ones are "wait", "frames" and "until"; input steps act
 * between frames. The texts on screen come through two replaceable functions, one listing them and
 * one looking for a single text.
 */
#include "engine/harness/harness.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <set>

namespace skidline::engine::harness {

namespace {

// Frame times are sums of 1000/60; a little slack keeps "100 ms" at exactly six frames.
constexpr double kTimeSlack = 1e-6;

bool isString(const Json& v) {
    return v.is_string();
}
bool isNonEmptyString(const Json& v) {
    return v.is_string() && !v.get<std::string>().empty();
}
// Longer than any run could take: a script asking for more is wrong, not patient.
constexpr double kMostMs = 1e9;               // about eleven days of virtual time
constexpr uint64_t kMostFrames = 60'000'000;  // the same at 60 frames a second

bool isDuration(const Json& v) {
    return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= kMostMs;
}
// JSON integers may be stored as unsigned or signed, so both are accepted. The signed value is
// cast only once it is known not to be negative, and a number with a fraction part, even 3.0, is
// refused.
bool isCount(const Json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= kMostFrames;
    return v.is_number_integer() && v.get<int64_t>() >= 0 &&
           static_cast<uint64_t>(v.get<int64_t>()) <= kMostFrames;
}

// "" when every key of `step` is one of `allowed`.
std::string onlyKeys(const Json& step, std::initializer_list<const char*> allowed) {
    // Stops at the first stranger, so a misspelt optional key is reported instead of being
    // silently ignored.
    for (const auto& [key, value] : step.items()) {
        bool known = false;
        for (const char* name : allowed) known = known || key == name;
        if (!known) return "unexpected \"" + key + "\"";
    }
    return {};
}

// Going through JSON escapes quotes, backslashes and line breaks, so a message stays on one line
// whatever the name holds.
std::string inQuotes(const std::string& s) {
    return Json(s).dump();
}

// A checker for steps whose only key holds a value of one kind.
std::function<std::string(const Json&)> single(const char* kind, bool (*valid)(const Json&),
                                               const char* expected) {
    // The lambda keeps the bare pointers, so `kind` and `expected` must outlive it; string
    // literals do.
    return [kind, valid, expected](const Json& step) -> std::string {
        if (auto extra = onlyKeys(step, {kind}); !extra.empty()) return extra;
        // Reading a missing key of a const object is not allowed, so this relies on stepKind
        // having found `kind` in the step.
        if (!valid(step[kind])) return std::string("\"") + kind + "\" takes " + expected;
        return {};
    };
}

// Used both to check a touch step and to run it, so a phase name that passed the check is sure to
// be found later.
const std::map<std::string, TouchPhase> kTouchPhases = {{"began", TouchPhase::Began},
                                                        {"moved", TouchPhase::Moved},
                                                        {"ended", TouchPhase::Ended},
                                                        {"cancelled", TouchPhase::Cancelled}};

// Lists texts in child order, bottom to top. A hidden or fully transparent group takes everything
// in it off the list, and holdsText() spares the walk through groups without texts.
void collectTexts(const DisplayObject& object, std::vector<ShownText>& out) {
    if (!object.isVisible || object.alpha <= 0) return;
    if (object.kind() == ObjectKind::Text) {
        const auto& text = static_cast<const Text&>(object);
        ShownText shown{text.text()};
        text.contentPosition(shown.x, shown.y);
        out.push_back(std::move(shown));
    } else if (object.kind() == ObjectKind::Group &&
               static_cast<const Group&>(object).holdsText()) {
        for (const auto& child : static_cast<const Group&>(object).children())
            collectTexts(*child, out);
    }
}

// Applies the same visibility rules as collectTexts, so the two must change together, but stops at
// the first match and builds no list. The whole text must be equal; a part of it does not match.
bool showsText(const DisplayObject& object, const std::string& wanted) {
    if (!object.isVisible || object.alpha <= 0) return false;
    if (object.kind() == ObjectKind::Text) return static_cast<const Text&>(object).text() == wanted;
    if (object.kind() != ObjectKind::Group || !static_cast<const Group&>(object).holdsText())
        return false;
    for (const auto& child : static_cast<const Group&>(object).children())
        if (showsText(*child, wanted)) return true;
    return false;
}

}  // namespace

bool engineShowsText(const Stage& stage, const std::string& text) {
    return showsText(*stage.rootPtr(), text);
}

// The built-ins go in first, so a later addStep or addCondition under the same name replaces them.
// The stored functions capture `this`, so the harness must stay at its address while they are in
// use.
Harness::Harness(Engine& engine, ui::Dialogs& dialogs) : engine_(engine), dialogs_(dialogs) {
    addBuiltInSteps();
    addBuiltInConditions();
    texts_ = [this] {
        std::vector<ShownText> texts;
        collectTexts(engine_.stage().root(), texts);
        return texts;
    };
    findText_ = [this](const std::string& text) { return engineShowsText(engine_.stage(), text); };
}

void Harness::addCondition(std::string name, std::function<bool(const Json&)> holds) {
    // A replaced built-in condition still has its value checked by name in checkCondition; a
    // condition under a new name gets its value unchecked.
    conditions_[std::move(name)] = std::move(holds);
}

void Harness::addDumpSection(std::string name, std::function<Json()> section) {
    sections_[std::move(name)] = std::move(section);
}

void Harness::addStep(std::string name, std::function<StepResult(const Json&)> run) {
    // With no check, a step added this way passes checkStep whatever its arguments. Its run
    // function must refuse bad ones itself, by returning a failure or by throwing, which runStep
    // turns into one.
    steps_[std::move(name)] = {nullptr, std::move(run)};
}

void Harness::setTextsProvider(std::function<std::vector<ShownText>()> provider) {
    // An empty function is allowed and reads as no texts on screen.
    texts_ = std::move(provider);
}

void Harness::setTextFinder(std::function<bool(const std::string&)> finder) {
    findText_ = std::move(finder);
}

// Each entry holds the check, then the run function. The run functions index keys and convert
// values without looking, which is sound only because runStep calls the check first.
void Harness::addBuiltInSteps() {
    steps_["wait"] = {single("wait", isDuration, "a time in ms, up to 1e9"),
                      [this](const Json& s) { return wait(s["wait"].get<double>()); }};
    steps_["frames"] = {single("frames", isCount, "a frame count, up to 60000000"),
                        [this](const Json& s) {
                            // step() ignores the quit flag, so frames go on after a quit was
                            // requested and a script can still test it with the "quit" condition.
                            for (auto i = s["frames"].get<int64_t>(); i > 0; --i) engine_.step();
                            return StepResult::passed();
                        }};
    steps_["until"] = {
        [this](const Json& s) -> std::string {
            if (auto extra = onlyKeys(s, {"until", "within"}); !extra.empty()) return extra;
            // The limit is required, so a condition that never comes true fails the step instead
            // of hanging the run.
            if (!s.contains("within") || !isDuration(s["within"]))
                return "\"until\" needs \"within\": a time in ms, up to 1e9";
            return checkCondition(s["until"]);
        },
        [this](const Json& s) { return runUntil(s["until"], s["within"].get<double>()); }};
    steps_["touch"] = {
        [](const Json& s) -> std::string {
            if (auto extra = onlyKeys(s, {"touch", "x", "y", "id"}); !extra.empty()) return extra;
            if (!s["touch"].is_string() || !kTouchPhases.count(s["touch"].get<std::string>()))
                return "\"touch\" takes began, moved, ended or cancelled";
            if (!s.contains("x") || !s.contains("y") || !s["x"].is_number() || !s["y"].is_number())
                return "\"touch\" needs numbers \"x\" and \"y\"";
            if (s.contains("id") && !s["id"].is_number_integer())
                return "\"id\" takes a whole number";
            return {};
        },
        [this](const Json& s) { return touch(s); }};
    steps_["tap"] = {single(
                         "tap",
                         [](const Json& v) {
                             return v.is_array() && v.size() == 2 && v[0].is_number() &&
                                    v[1].is_number();
                         },
                         "[x, y]"),
                     [this](const Json& s) {
                         float x = s["tap"][0].get<float>(), y = s["tap"][1].get<float>();
                         // Both phases carry the same time and no frame runs between them. Id 1 is
                         // also the default of "touch", so a tap made while such a touch is down
                         // shares its id.
                         engine_.input().touch(TouchPhase::Began, 1, x, y, engine_.now());
                         engine_.input().touch(TouchPhase::Ended, 1, x, y, engine_.now());
                         return StepResult::passed();
                     }};
    steps_["key"] = {[](const Json& s) -> std::string {
                         if (auto extra = onlyKeys(s, {"key", "phase"}); !extra.empty())
                             return extra;
                         if (!isNonEmptyString(s["key"])) return "\"key\" takes a key name";
                         if (!s.contains("phase") || (s["phase"] != "down" && s["phase"] != "up"))
                             return "\"key\" needs \"phase\": \"down\" or \"up\"";
                         return {};
                     },
                     [this](const Json& s) {
                         // The check lets only "down" and "up" through, so anything else here
                         // means "up".
                         auto phase = s["phase"] == "down" ? KeyPhase::Down : KeyPhase::Up;
                         engine_.input().key({s["key"].get<std::string>(), phase});
                         return StepResult::passed();
                     }};
    steps_["press"] = {single("press", isNonEmptyString, "a key name"), [this](const Json& s) {
                           auto name = s["press"].get<std::string>();
                           // No frame runs between down and up. To hold a key over some frames,
                           // use "key" down, "frames", then "key" up.
                           engine_.input().key({name, KeyPhase::Down});
                           engine_.input().key({name, KeyPhase::Up});
                           return StepResult::passed();
                       }};
    steps_["alert"] = {single(
                           "alert", [](const Json& v) { return v.is_string() || v.is_null(); },
                           "a button label or null"),
                       [this](const Json& s) { return answerAlert(s["alert"]); }};
    steps_["type"] = {single("type", isString, "a text"),
                      [this](const Json& s) { return type(s["type"].get<std::string>()); }};
    steps_["goto"] = {single("goto", isNonEmptyString, "a scene name"), [this](const Json& s) {
                          auto name = s["goto"].get<std::string>();
                          if (engine_.scenes().gotoScene(name)) return StepResult::passed();
                          return StepResult::failed("no scene named " + inQuotes(name));
                      }};
    steps_["dump"] = {single("dump", isString, "a label"), [this](const Json& s) {
                          // trace_ is set only while run() is working. A dump step given straight
                          // to runStep passes without building or writing a line.
                          if (trace_) writeTraceLine(*trace_, dump(s["dump"].get<std::string>()));
                          return StepResult::passed();
                      }};
    steps_["screenshot"] = {
        single("screenshot", isNonEmptyString, "a file path"),
        [this](const Json& s) { return screenshot(s["screenshot"].get<std::string>()); }};
}

void Harness::addBuiltInConditions() {
    conditions_["scene"] = [this](const Json& v) { return engine_.scenes().currentName() == v; };
    // null asks that no alert be open; a string asks for an open alert with exactly that title.
    conditions_["alert"] = [this](const Json& v) {
        auto open = dialogs_.openAlert();
        return v.is_null() ? !open : open && open->title == v;
    };
    conditions_["text"] = [this](const Json& v) {
        // get_ref throws on anything but a string, which checkCondition has ruled out by now.
        // Without a finder the condition is false.
        return findText_ && findText_(v.get_ref<const std::string&>());
    };
    conditions_["log"] = [this](const Json& v) {
        return engine_.log().contains(v.get<std::string>());
    };
    conditions_["quit"] = [this](const Json& v) { return engine_.quitRequested() == v; };
}

// The kind is the one key that names a registered step; other keys are left for that step's check.
// In {"until": ..., "within": 500} only "until" is registered. So no step may be named like
// another's argument: a step called "x" would make every "touch" look like two steps.
std::string Harness::stepKind(const Json& step, std::string& problem) const {
    std::string kind;
    if (!step.is_object()) {
        problem = "a step must be a JSON object";
        return {};
    }
    for (const auto& [key, value] : step.items()) {
        if (!steps_.count(key)) continue;
        if (!kind.empty()) {
            problem = "one step per line, not both \"" + kind + "\" and \"" + key + "\"";
            return {};
        }
        kind = key;
    }
    if (kind.empty()) problem = "no known step in " + step.dump();
    return kind;
}

// Runs nothing and moves no frame, so it can be applied to a whole script in advance.
std::string Harness::checkStep(const Json& step) const {
    std::string problem;
    std::string kind = stepKind(step, problem);
    if (kind.empty()) return problem;
    const auto& check = steps_.at(kind).check;
    return check ? check(step) : std::string{};
}

std::string Harness::checkCondition(const Json& condition) const {
    if (!condition.is_object() || condition.size() != 1)
        return "a condition is an object with one key, like {\"scene\": \"menu\"}";
    const auto entry = condition.begin();
    const std::string& name = entry.key();
    const Json& value = entry.value();
    if (!conditions_.count(name)) return "no condition named " + inQuotes(name);
    // These conditions read their value as a string without testing it, so the list must cover
    // each built-in one that does.
    static const std::set<std::string> kTakeText = {"scene", "text", "log"};
    if (kTakeText.count(name) && !value.is_string()) return inQuotes(name) + " takes a text";
    if (name == "alert" && !value.is_string() && !value.is_null())
        return "\"alert\" takes a title or null";
    if (name == "quit" && !value.is_boolean()) return "\"quit\" takes true or false";
    return {};
}

// A malformed or unknown condition reads as false, with no message; use checkCondition to learn
// why.
bool Harness::holds(const Json& condition) const {
    if (!checkCondition(condition).empty()) return false;
    const auto entry = condition.begin();
    return conditions_.at(entry.key())(entry.value());
}

StepResult Harness::runStep(const Json& step) {
    // Checked again even though run() has done so, because a step may also come here on its own.
    if (auto problem = checkStep(step); !problem.empty()) return StepResult::failed(problem);
    std::string unused;
    try {
        // stepKind cannot fail here, as checkStep has just found the kind, so its message is
        // dropped.
        return steps_.at(stepKind(step, unused)).run(step);
    } catch (const std::exception& error) {
        // A game step given arguments it cannot use fails like any other step.
        return StepResult::failed(error.what());
    }
}

int Harness::run(const Script& script, std::ostream& trace) {
    // A mistake on the last line is found before the first step changes anything, and gets its own
    // result, kBadScript, apart from a step that ran and failed.
    for (const ScriptStep& s : script.steps) {
        if (auto problem = checkStep(s.step); !problem.empty()) {
            engine_.log().say("script line {}: {}", s.line, problem);
            return kBadScript;
        }
    }
    trace_ = &trace;
    // Clears trace_ on each way out, exceptions included, since the stream belongs to the caller
    // and may not outlive this call.
    struct ClearTrace {
        std::ostream*& slot;
        ~ClearTrace() { slot = nullptr; }
    } clearTrace{trace_};
    for (const ScriptStep& s : script.steps) {
        StepResult result = runStep(s.step);
        if (!result.ok) {
            engine_.log().say("script line {}: {} failed: {}", s.line, s.step.dump(),
                              result.failure);
            return kStepFailed;
        }
    }
    return kAllStepsRan;
}

Json Harness::dump(const std::string& label) {
    Json line =
        dumpLine({label, engine_.now(), engine_.frameCount(), engine_.scenes().currentName(),
                  shownTexts(), dialogs_.openAlert(), engine_.log().takeNew()});
    // Sections are written last, so one named like a field already in the line replaces that
    // field.
    for (const auto& [name, section] : sections_) line[name] = section();
    return line;
}

std::vector<ShownText> Harness::shownTexts() const {
    return texts_ ? texts_() : std::vector<ShownText>{};
}

// Added to failure messages, so that a failed script line also tells where the engine stood.
std::string Harness::describeState() const {
    std::string state = "scene is " + inQuotes(engine_.scenes().currentName());
    if (auto open = dialogs_.openAlert())
        return state + ", alert " + inQuotes(open->title) + " is open";
    return state + ", no alert is open";
}

StepResult Harness::wait(double ms) {
    // Runs whole frames until the time is reached: at 1000/60 ms a frame, 20 ms takes two frames
    // and ends at about 33.3, while 0 ms takes none.
    const double until = engine_.now() + ms;
    while (engine_.now() < until - kTimeSlack) engine_.step();
    return StepResult::passed();
}

StepResult Harness::runUntil(const Json& condition, double within) {
    const double start = engine_.now();
    // The step was checked before it ran: the condition is known and well formed.
    const auto entry = condition.begin();
    // The reference stays good while frames run, even if one adds conditions, since inserting into
    // a std::map does not move its entries.
    const auto& holdsNow = conditions_.at(entry.key());
    for (;;) {
        // Tested before the first frame and again after the last, so a condition that already
        // holds costs no frame. At 1000/60 ms a frame, a limit of 50 ms allows three frames and
        // four tests; a limit of 0 tests once.
        if (holdsNow(entry.value())) return StepResult::passed();
        if (engine_.now() - start >= within - kTimeSlack) break;
        engine_.step();
    }
    return StepResult::failed(
        condition.dump() + fmt::format(" did not hold within {:g} ms; ", within) + describeState());
}

StepResult Harness::touch(const Json& step) {
    int id = step.value("id", 1);
    engine_.input().touch(kTouchPhases.at(step["touch"].get<std::string>()), id,
                          step["x"].get<float>(), step["y"].get<float>(), engine_.now());
    return StepResult::passed();
}

StepResult Harness::answerAlert(const Json& label) {
    auto open = dialogs_.openAlert();
    if (!open) return StepResult::failed("no alert is open; " + describeState());
    // null closes the alert without choosing a button, while a string must match one of its
    // labels.
    if (label.is_null()) {
        dialogs_.dismissAlert();
        return StepResult::passed();
    }
    if (dialogs_.pressAlertButton(label.get<std::string>())) return StepResult::passed();
    return StepResult::failed("alert " + inQuotes(open->title) + " has no button " + label.dump() +
                              "; its buttons are " + Json(open->buttons).dump());
}

StepResult Harness::type(const std::string& text) {
    // deliverTextInput reports nothing back, so without this test text typed with no field in
    // focus would count as a success.
    if (!dialogs_.focusedField())
        return StepResult::failed("no text field has the keyboard focus; " + describeState());
    engine_.deliverTextInput(text);
    return StepResult::passed();
}

StepResult Harness::screenshot(const std::string& path) {
    if (!engine_.platform().canRender())
        return StepResult::failed("the " + engine_.platform().name() +
                                  " platform draws nothing; screenshots need --offscreen or a "
                                  "window");
    std::filesystem::path file(path);
    std::error_code ignored;
    // A bare file name has no parent to create. An error here is ignored because the save below
    // then fails and reports the path.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    if (!engine_.platform().saveScreenshot(file))
        return StepResult::failed("could not save a screenshot to " + inQuotes(path));
    return StepResult::passed();
}

}  // namespace skidline::engine::harness
