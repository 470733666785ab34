/*
 * Cuts the answer into one stretch per entry, reads three string values from each and shortens
 * long names, stepping forward through views of the text without copying it.
 */
#include "kit/leaderboard/board_scan.h"

#include "engine/ui/utf8.h"

namespace skidline::kit::leaderboard {

namespace {

constexpr std::string_view kName = "\"name\"";
constexpr std::string_view kDate = "\"date\"";

// The text after `"key":"` up to the next double quote; `missing` when the chunk has no such
// pattern.
std::string valueOf(std::string_view chunk, std::string_view key, std::string missing) {
    // The pattern allows no space after the colon and needs a quoted value: "score":"120" gives
    // 120, while "score":120 counts as missing.
    const std::string pattern = "\"" + std::string(key) + "\":\"";
    const size_t at = chunk.find(pattern);
    if (at == std::string_view::npos) return missing;
    const size_t from = at + pattern.size();
    const size_t to = chunk.find('"', from);
    return std::string(chunk.substr(from, to == std::string_view::npos ? to : to - from));
}

// The first `count` characters, never cutting one in half.
std::string firstChars(const std::string& text, size_t count) {
    size_t at = 0;
    for (size_t i = 0; i < count && at < text.size(); ++i)
        at += engine::ui::utf8CharLength(text, at);
    return text.substr(0, at);
}

}  // namespace

std::vector<ScoreEntry> scanBoard(std::string_view answer, const std::function<void()>& tooLong) {
    std::vector<ScoreEntry> entries;
    std::string_view rest = answer;
    for (;;) {
        const size_t name = rest.find(kName);
        if (name == std::string_view::npos) break;
        // With "name" at 10 and "date" at 60, the search starts at 15, the chunk is bytes 10 to
        // 65, and the rest begins at 65, on the closing quote.
        const size_t date = rest.find(kDate, name + kName.size() - 1);
        if (date == std::string_view::npos) break;
        const size_t end = date + kDate.size();  // just past the closing quote of "date"
        const std::string_view chunk = rest.substr(name, end - name);
        rest = rest.substr(end - 1);

        // The names cross over: the service's text becomes the display name, and its name becomes
        // the id.
        ScoreEntry entry{valueOf(chunk, "score", "-1"), valueOf(chunk, "text", "###"),
                         valueOf(chunk, "name", "0")};
        if (engine::ui::utf8Count(entry.name) > kLongestShownName) {
            if (tooLong) tooLong();
            // A name of 25 characters keeps 17 and gets three dots, 20 in all; one of exactly 20
            // is left alone.
            entry.name = firstChars(entry.name, kLongestShownName - 3) + "...";
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace skidline::kit::leaderboard
