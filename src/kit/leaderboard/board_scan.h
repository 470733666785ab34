#pragma once
// Reading the board's rows out of the service's JSON answer. The answer is searched as text,
// not parsed: each entry runs from a quoted "name" to the next quoted "date", and its score,
// display name and key are the string values of "score", "text" and "name" inside that
// stretch. A "name" with no "date" after it ends the scan, so no half entry is read.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace skidline::kit::leaderboard {

struct ScoreEntry {
    std::string score;  // as the service wrote it; "-1" when missing
    std::string name;   // the display name, shortened to 20 characters; "###" when missing
    std::string id;     // the entry's key, a player ID; "0" when missing
};

inline constexpr size_t kLongestShownName = 20;

// `tooLong` (if set) is called for every name that had to be shortened.
std::vector<ScoreEntry> scanBoard(std::string_view answer,
                                  const std::function<void()>& tooLong = {});

}  // namespace skidline::kit::leaderboard
