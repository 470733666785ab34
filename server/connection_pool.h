#pragma once
// A few connections to a store shared by the server's threads: each call leases one for its
// length and waits while all are out.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace skidline::board {

template <typename Connection>
class ConnectionPool {
  public:
    void add(std::unique_ptr<Connection> connection) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }

    class Lease {
      public:
        explicit Lease(ConnectionPool& pool) : pool_(pool) {
            std::unique_lock lock(pool.mutex_);
            pool.returned_.wait(lock, [&] { return !pool.idle_.empty(); });
            connection_ = std::move(pool.idle_.back());
            pool.idle_.pop_back();
        }
        ~Lease() {
            {
                std::lock_guard lock(pool_.mutex_);
                pool_.idle_.push_back(std::move(connection_));
            }
            pool_.returned_.notify_one();
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection* operator->() { return connection_.get(); }

      private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
    };

  private:
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace skidline::board
