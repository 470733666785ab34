#pragma once
// The trace a script writes: one JSON object per line, one line per dump. Every dump has
//   label   the dump's label
//   t       virtual time in ms
//   frame   frames run so far
//   scene   the current scene's name ("" before the first)
//   texts   the texts on screen, [{"text", "x", "y"}, ...] ([] when none)
//   alert   null, or {"title", "message", "buttons"} of the open alert
//   log     the console lines since the previous dump
// and whatever sections game modules add (`profile`, `race`, ...).

#include "engine/ui/dialogs.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace skidline::engine::harness {

using Json = nlohmann::json;

// A text on screen, at its content position.
struct ShownText {
    std::string text;
    float x = 0, y = 0;
};

struct DumpFacts {
    std::string label;
    double time = 0;
    long frame = 0;
    std::string scene;
    std::vector<ShownText> texts;
    std::optional<ui::AlertView> alert;
    std::vector<std::string> log;
};

Json dumpLine(const DumpFacts& facts);
Json alertJson(const std::optional<ui::AlertView>& alert);

// Writes one trace line and flushes it, so a run that dies still leaves what it dumped.
void writeTraceLine(std::ostream& trace, const Json& line);

}  // namespace skidline::engine::harness
