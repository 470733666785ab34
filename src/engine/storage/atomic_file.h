#pragma once
// Whole-file reads and crash-safe whole-file writes: a save is written beside its file and
// renamed over it, so at every moment the file holds either the old contents or the new,
// never a mix or a half.

#include "engine/system/log.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace skidline::engine {

struct FileContents {
    enum class Outcome { Read, Absent, Failed };
    Outcome outcome = Outcome::Absent;
    std::string text;   // when Read
    std::string error;  // when Failed: why, for the console
};

FileContents readWholeFile(const std::filesystem::path& file);

// Replaces `file` with `contents`: written to a temporary file in the same folder, flushed to
// the disk, renamed over `file`, and the folder flushed so the rename lasts too. False and
// one console line when it fails (disk full, no permission); `file` is then untouched.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view contents, Log& log);

// Keeps a file that could not be used as "<name>.bad" beside it, replacing an older .bad
// (the newest damaged file is the one kept), with one console line. False, with a line,
// when it cannot be moved.
bool moveAsideAsDamaged(const std::filesystem::path& file, std::string_view reason, Log& log);

}  // namespace skidline::engine
