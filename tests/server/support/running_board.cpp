/*
 * Runs the board server on a thread of its own and talks to it over real HTTP. The test board is
 * added before the thread starts, so the first request already finds it.
 */
#include "server/support/running_board.h"

#include "board_codes.h"

#include <fmt/format.h>
#include <httplib.h>

namespace skidline::testing {

RunningBoard::RunningBoard(board::BoardStore& store, board::ServerOptions options)
    : server_(store, [&] {
          // Port 0 lets the system choose, whatever the caller asked for; port() tells the result.
          options.port = 0;
          if (!options.log) options.log = [](const std::string&) {};
          return options;
      }()) {
    store.addBoard(kTestPublicCode, board::writerKey(kTestPrivateCode));
    if (server_.bind()) thread_ = std::thread([this] { server_.run(); });
}

RunningBoard::~RunningBoard() {
    // stop() has to come before join, which waits for run() to return.
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

std::string RunningBoard::url(const std::string& path) const {
    return fmt::format("http://127.0.0.1:{}{}", port(), path);
}

Answer RunningBoard::get(const std::string& path) const {
    return httpGet(port(), path);
}

Answer httpGet(int port, const std::string& path) {
    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    auto result = client.Get(path.c_str());
    // No answer gives status 0, which no HTTP reply carries.
    if (!result) return {};
    return Answer{result->status, result->body};
}

std::string writePath(const std::string& rest) {
    return std::string("/lb/") + kTestPrivateCode + rest;
}
std::string readPath(const std::string& rest) {
    return std::string("/lb/") + kTestPublicCode + rest;
}

}  // namespace skidline::testing
