#pragma once
// A board's entries written out as the readers expect them.
//
//   json: {"dreamlo":{"leaderboard":{"entry":E}}} where E is one entry object, or an array
//         of them when there are several; {"dreamlo":{"leaderboard":null}} when there are
//         none. An entry is {"name":"...","score":"...","seconds":"...","text":"...",
//         "date":"..."}: always these members in this order, every value a JSON string and
//         no blank anywhere, because the game's client scans this text rather than parse it.
//   pipe: one line an entry, name|score|seconds|text|date, each line ending in "\n".
//   xml:  <dreamlo><leaderboard><entry><name>...</name>...<date>...</date></entry>...
//         </leaderboard></dreamlo>
// Dates read M/D/YYYY h:mm:ss AM (or PM), in UTC.

#include "board_request.h"
#include "entry.h"

#include <string>
#include <vector>

namespace skidline::board {

std::string formatDate(int64_t secondsSince1970);

std::string formatEntries(Format format, const std::vector<Entry>& entries);

// The content type that goes with a format.
const char* contentType(Format format);

}  // namespace skidline::board
