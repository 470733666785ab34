#pragma once
// One line of a board and the ways a board is read: in which order and which slice.

#include <cstdint>
#include <optional>
#include <string>

namespace skidline::board {

inline constexpr int64_t kMaxNumber = 2147483647;  // 2^31 - 1, for scores and seconds
inline constexpr size_t kMaxTextBytes = 64;        // for names and texts

struct Entry {
    std::string name;  // the board's key: one entry per name
    int64_t score = 0;
    int64_t seconds = 0;
    std::string text;
    int64_t date = 0;  // when the kept score was added, in seconds since 1970 (UTC)
};

// Every order is total, and each one's ascending form is its exact reverse, so pages never
// overlap and every store lists the same board the same way:
//   score:   score, then earlier date first, then name (bytewise) from last to first
//   seconds: seconds, then as score
//   date:    date, then name from last to first
// The descending forms (highest score, most seconds, newest first) are the default.
enum class SortKey { Score, Seconds, Date };

struct Order {
    SortKey key = SortKey::Score;
    bool ascending = false;
};

struct Page {
    size_t start = 0;
    std::optional<size_t> count;  // none: to the end of the board
};

}  // namespace skidline::board
