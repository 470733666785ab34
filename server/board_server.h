#pragma once
// The board's HTTP front: answers the requests of board_request.h from a store, on a pool of
// threads, with bounded requests and timeouts. Writes answer "OK" only once the store has
// taken them; anything refused answers 400 or 404 with a one-line reason and stores nothing.

#include "board_store.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace skidline::board {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;                                 // 0: any free port
    size_t threads = 32;                          // also the most connections served at once
    std::chrono::seconds timeout{5};              // for reading a request and writing an answer
    size_t maxHeaders = 64;                       // more answer 431
    std::function<int64_t()> clock;               // seconds since 1970; the system clock if empty
    std::function<void(const std::string&)> log;  // one line each; stderr if empty
};

class BoardServer {
  public:
    BoardServer(BoardStore& store, ServerOptions options);
    ~BoardServer();
    BoardServer(const BoardServer&) = delete;
    BoardServer& operator=(const BoardServer&) = delete;

    // False (with a log line) when the address cannot be bound.
    bool bind();
    int port() const { return port_; }
    // Serves until stop(); requests under way are finished first.
    void run();
    // Safe from any thread, also before run().
    void stop();

  private:
    void answer(const httplib::Request& request, httplib::Response& response);
    std::optional<std::string> boardOfWriter(const std::string& privateCode);
    bool hasBoard(const std::string& publicCode);

    BoardStore& store_;
    ServerOptions options_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
    // Boards are never removed, so a board once found stays valid: looked up once.
    std::mutex knownMutex_;
    std::unordered_map<std::string, std::string> knownWriters_;
    std::unordered_set<std::string> knownBoards_;
};

}  // namespace skidline::board
