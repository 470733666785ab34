#pragma once
// Boards in Redis, so several servers behind one address share them. Each board keeps a hash
// per entry and a sorted set per order (score, seconds, date) whose members sort bytewise in
// that order: every member's score is 0 and its text is a fixed-width prefix followed by the
// name. All of a board's keys carry its public code as their hash tag, so Redis Cluster keeps
// a board on one node and the scripts that change it run there atomically.
//
//   sl:{PUBLIC}:board      the board's writer key           sl:writer:WRITER   -> PUBLIC
//   sl:{PUBLIC}:e:NAME     hash: name score seconds text date and the entry's three members
//   sl:{PUBLIC}:score, sl:{PUBLIC}:seconds, sl:{PUBLIC}:date   the orders

#include "board_store.h"
#include "connection_pool.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace skidline::board {

class RedisStore final : public BoardStore {
  public:
    // Connects lazily; a Redis that cannot be reached is a StoreError at the first call.
    RedisStore(std::string host, int port, size_t maxEntries, size_t connections = 8);
    ~RedisStore() override;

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

    std::string host_;
    int port_;
    size_t maxEntries_;
    ConnectionPool<Connection> pool_;
};

}  // namespace skidline::board
