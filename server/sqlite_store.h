#pragma once
// Boards in one SQLite file. The file runs in WAL mode with full synchronous commits, so a
// write is on disk before its OK is sent and survives the server being killed (or the machine
// losing power). Each call borrows one of a few connections, so reads run side by side.

#include "board_store.h"
#include "connection_pool.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

struct sqlite3;

namespace skidline::board {

class SqliteStore final : public BoardStore {
  public:
    // Opens or creates the file; StoreError when it cannot.
    SqliteStore(const std::filesystem::path& file, size_t maxEntries, size_t connections = 8);
    ~SqliteStore() override;

    NewBoard addBoard(const std::string& board, const std::string& writer) override;
    std::optional<std::string> boardOfWriter(const std::string& writer) override;
    bool hasBoard(const std::string& board) override;
    void add(const std::string& board, const Entry& entry) override;
    void remove(const std::string& board, const std::string& name) override;
    void clear(const std::string& board) override;
    std::vector<Entry> list(const std::string& board, Order order, Page page) override;
    std::optional<Entry> find(const std::string& board, const std::string& name) override;

  private:
    class Connection;
    using Lease = ConnectionPool<Connection>::Lease;

    size_t maxEntries_;
    // SQLite lets one writer in at a time and makes the others poll with growing sleeps,
    // which under load left some waiting past the busy timeout; queued here, they take
    // turns in order instead.
    std::mutex writeMutex_;
    ConnectionPool<Connection> pool_;
};

}  // namespace skidline::board
