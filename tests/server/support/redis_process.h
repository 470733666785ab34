#pragma once
// A redis-server of the tests' own: on a free port of 127.0.0.1, keeping nothing on disk,
// stopped when this goes away.

#include <sys/types.h>
#include <string>

namespace skidline::testing {

class RedisProcess {
  public:
    RedisProcess();  // starts it and waits until it answers
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    bool running() const { return port_ > 0; }
    // Why it did not start, in one line.
    const std::string& failure() const { return failure_; }
    int port() const { return port_; }
    std::string address() const;  // redis://127.0.0.1:PORT
    // Empties every board: FLUSHALL.
    bool flush();

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string failure_;
};

}  // namespace skidline::testing
