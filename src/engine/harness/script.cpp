/*
 * Turns JSON Lines text into numbered steps. A file is read whole and passed on as text, and the
 * first bad line ends the parse with its number and no script. Whether a step names a known kind
 * isn't judged here, only that it is a JSON object.
 */
#include "engine/harness/script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace skidline::engine::harness {

namespace {

std::string_view trimmed(std::string_view s) {
    const char* blanks = " \t\r\n";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

ScriptParse failure(int line, std::string message) {
    return {std::nullopt, line, std::move(message)};
}

}  // namespace

ScriptParse parseScript(std::string_view text) {
    Script script;
    int number = 0;
    // The position after the last line is size + 1, which ends the loop: "a\nb" has size 3 and
    // goes 0, 2, 4. Empty text still makes one pass, over a blank line.
    for (size_t at = 0; at <= text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = trimmed(text.substr(at, end - at));
        at = end + 1;
        // Counted before the skip below, so blank and '#' lines keep later numbers true to the
        // file.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        Json step = Json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (step.is_discarded()) return failure(number, "not valid JSON: " + std::string(line));
        if (!step.is_object())
            return failure(number, "a step must be a JSON object: " + std::string(line));
        script.steps.push_back({number, std::move(step)});
    }
    return {std::move(script), 0, {}};
}

ScriptParse loadScript(const std::filesystem::path& file) {
    // A folder opens as a stream that reads nothing, which would pass as an empty script.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return failure(0, "the script " + file.string() + " is not a file");
    // Binary leaves "\r\n" as it is; trimming each line drops the '\r'.
    std::ifstream in(file, std::ios::binary);
    if (!in) return failure(0, "cannot read the script " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return failure(0, "cannot read the script " + file.string());
    return parseScript(text.str());
}

}  // namespace skidline::engine::harness
