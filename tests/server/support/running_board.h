#pragma once
// A board server running inside the test on a free port of 127.0.0.1, with a board made, and
// a plain HTTP client for it. Stopped when this goes away.

#include "board_server.h"
#include "board_store.h"

#include <memory>
#include <string>
#include <thread>

namespace skidline::testing {

// The board every test server holds.
inline constexpr const char* kTestPrivateCode = "Tq3vX9aLmK2pR7sW4yZ1bC6dE8fG0hJ5nP3qS7uV9wXy";
inline constexpr const char* kTestPublicCode = "5f2a9c0e7b3d14a6c8e0f2b4";

struct Answer {
    int status = 0;  // 0 when no answer came
    std::string body;
};

class RunningBoard {
  public:
    RunningBoard(board::BoardStore& store, board::ServerOptions options = {});
    ~RunningBoard();
    RunningBoard(const RunningBoard&) = delete;
    RunningBoard& operator=(const RunningBoard&) = delete;

    bool running() const { return server_.port() > 0; }
    int port() const { return server_.port(); }
    std::string url(const std::string& path) const;
    // A GET of `path` exactly as written (no escaping added).
    Answer get(const std::string& path) const;

  private:
    board::BoardServer server_;
    std::thread thread_;
};

// "/lb/" + the test board's private code + rest; and the same with its public code.
std::string writePath(const std::string& rest);
std::string readPath(const std::string& rest);

// One GET on 127.0.0.1:port.
Answer httpGet(int port, const std::string& path);

}  // namespace skidline::testing
