#pragma once
// Whole-file reads and crash-safe whole-file writes: a save is written beside its file and
// renamed over it, so at every moment the file holds either the old contents or the new,
// never a mix or a half.

#include "engine/system/log.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace skidline::engine {

struct FileContents {
    enum class Outcome { Read, Absent, Failed };
    Outcome outcome = Outcome::Absent;
    std::string text;   // when Read
    std::string error;  // when Failed: why, for the console
};

// Saved files are small; anything bigger than this is not one of ours.
inline constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

// Reads a regular file of at most `maxBytes`. Anything else at the path (a folder, a pipe, a
// device, a link to one) fails without being opened for reading, so it can never block the
// game or grow without end.
FileContents readWholeFile(const std::filesystem::path& file, size_t maxBytes = kMaxFileBytes);

// Replaces `file` with `contents`: written to a temporary file in the same folder, flushed to
// the disk, renamed over `file`, and the folder flushed so the rename lasts too. False and
// one console line when it fails (disk full, no permission); `file` is then untouched.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view contents, Log& log);

// Keeps a file that could not be used beside it under the first free name of
// "<name>.bad", "<name>.bad.2" ... "<name>.bad.99", so no earlier copy is ever replaced,
// with one console line. Where the copy went; nothing, with a line, when it could not be
// moved (every name taken, no permission).
std::optional<std::filesystem::path> moveAsideAsDamaged(const std::filesystem::path& file,
                                                        std::string_view reason, Log& log);

// The same, but the file stays where it is and a copy is kept: for a file that is still used
// after a repair. No console line; the caller says what was repaired.
std::optional<std::filesystem::path> keepCopyAside(const std::filesystem::path& file);

}  // namespace skidline::engine
