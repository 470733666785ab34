#pragma once
// Where the boards live. A store is shared by all the server's threads, so every call must be
// safe to make from several threads at once. A failure of the store itself (disk, network) is
// a StoreError; the server answers it with 503 and stores nothing.

#include "entry.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace skidline::board {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class NewBoard { Made, AlreadyThere, Conflict };

class BoardStore {
  public:
    virtual ~BoardStore() = default;

    // Boards are named by their public code; `writer` is writerKey() of the private code.
    // AlreadyThere: exactly this pair exists. Conflict: either half belongs to another board.
    virtual NewBoard addBoard(const std::string& board, const std::string& writer) = 0;
    // The board that `writer` may write to.
    virtual std::optional<std::string> boardOfWriter(const std::string& writer) = 0;
    virtual bool hasBoard(const std::string& board) = 0;

    // Keeps the entry with the higher score: a new entry, or a higher score for its name,
    // replaces score, seconds, text and date; anything else changes nothing. When the board
    // then holds more than its limit, the lowest entries (first in ascending score order) go.
    virtual void add(const std::string& board, const Entry& entry) = 0;
    virtual void remove(const std::string& board, const std::string& name) = 0;
    virtual void clear(const std::string& board) = 0;

    virtual std::vector<Entry> list(const std::string& board, Order order, Page page) = 0;
    virtual std::optional<Entry> find(const std::string& board, const std::string& name) = 0;
};

}  // namespace skidline::board
