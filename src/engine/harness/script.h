#pragma once
// A harness script: JSON Lines, one step an object, run in order. Blank lines and lines
// starting with '#' are skipped. Parsing reads the whole script first, so a malformed line
// anywhere stops the run before any step has run.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skidline::engine::harness {

using Json = nlohmann::json;

struct ScriptStep {
    int line = 0;  // 1-based line in the script, for messages
    Json step;     // always an object
};

struct Script {
    std::vector<ScriptStep> steps;
};

// Either a script or what is wrong with it and where.
struct ScriptParse {
    std::optional<Script> script;
    int errorLine = 0;  // 0 when the problem is not on a line (a missing file)
    std::string error;
};

ScriptParse parseScript(std::string_view text);
ScriptParse loadScript(const std::filesystem::path& file);

}  // namespace skidline::engine::harness
