#pragma once
// Opening a store from the command line's --store: "redis://HOST:PORT", or "sqlite:FILE",
// or a plain file name for SQLite.

#include "board_store.h"

#include <filesystem>
#include <memory>
#include <string>

namespace skidline::board {

// The board file when none is given: "skidline/board.sqlite" in the per-user data folder
// ($XDG_DATA_HOME, else ~/.local/share), the folder that also holds the game's files.
std::filesystem::path defaultBoardFile();

// Throws StoreError for an address of the wrong form or a store that cannot be opened.
std::unique_ptr<BoardStore> openStore(const std::string& address, size_t maxEntries,
                                      size_t connections);

}  // namespace skidline::board
