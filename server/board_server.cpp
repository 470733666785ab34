/*
 * Runs the HTTP server and carries each request from its raw target through the parser to the
 * store and back as formatted text. The constructor sets the limits and routes requests to
 * answer(); bind() must succeed before run(), which blocks until stop(). Worker threads run
 * answer() at the same time, sharing the store and two caches of known boards guarded by
 * knownMutex_. Store failures surface as StoreError and end as a 503.
 */
#include "board_server.h"

#include "board_answer.h"
#include "board_codes.h"
#include "board_request.h"

#include <fmt/format.h>
#include <httplib.h>

#include <cstdio>

namespace skidline::board {

namespace {

int64_t systemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void refuse(httplib::Response& response, int status, const std::string& reason) {
    response.status = status;
    response.set_content(reason + "\n", "text/plain");
}

}  // namespace

BoardServer::BoardServer(BoardStore& store, ServerOptions options)
    : store_(store), options_(std::move(options)), http_(std::make_unique<httplib::Server>()) {
    // Both defaults are filled in here so that later code can call clock and log without a test;
    // calling an empty std::function throws.
    if (!options_.clock) options_.clock = systemSeconds;
    if (!options_.log)
        options_.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    // A pool without threads would accept connections and serve none, so 0 becomes 1.
    size_t threads = std::max<size_t>(options_.threads, 1);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    auto seconds = static_cast<time_t>(options_.timeout.count());
    http_->set_read_timeout(seconds);
    http_->set_write_timeout(seconds);
    // An idle kept-alive connection holds a thread, so it is let go soon.
    http_->set_keep_alive_timeout(std::min<time_t>(seconds, 2));
    http_->set_keep_alive_max_count(100);
    // A request says everything in its path, so bodies can be held to 1024 bytes.
    http_->set_payload_max_length(1024);
    // Answers are small: send them at once rather than wait for the peer's acknowledgement.
    http_->set_tcp_nodelay(true);
    // Every request goes through answer(): the paths are read raw, not through the routes.
    http_->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            answer(request, response);
            // Handled tells httplib to skip its own routing.
            return httplib::Server::HandlerResponse::Handled;
        });
}

// Defined here because unique_ptr needs the complete httplib::Server to delete it, and the header
// merely declares that type.
BoardServer::~BoardServer() = default;

bool BoardServer::bind() {
    if (options_.port == 0) {
        port_ = http_->bind_to_any_port(options_.host);
    } else if (http_->bind_to_port(options_.host, options_.port)) {
        port_ = options_.port;
    }
    // Covers both ways to fail: bind_to_any_port returns a negative number, while a failed
    // bind_to_port leaves port_ at 0.
    if (port_ <= 0) {
        options_.log(
            fmt::format("skidline-board: cannot listen on {}:{}", options_.host, options_.port));
        port_ = 0;
        return false;
    }
    return true;
}

void BoardServer::run() {
    http_->listen_after_bind();
}

void BoardServer::stop() {
    http_->stop();
}

// The cache is keyed by the hash, so it does not hold private codes. The lock is let go during the
// store call to keep a slow lookup from blocking other threads; two threads may then both ask, and
// the second emplace changes nothing.
std::optional<std::string> BoardServer::boardOfWriter(const std::string& privateCode) {
    std::string writer = writerKey(privateCode);
    {
        std::lock_guard lock(knownMutex_);
        if (auto known = knownWriters_.find(writer); known != knownWriters_.end())
            return known->second;
    }
    auto board = store_.boardOfWriter(writer);
    // A miss is not remembered, so a board added to the store later is found at the next request.
    if (board) {
        std::lock_guard lock(knownMutex_);
        knownWriters_.emplace(writer, *board);
    }
    return board;
}

bool BoardServer::hasBoard(const std::string& publicCode) {
    {
        std::lock_guard lock(knownMutex_);
        if (knownBoards_.contains(publicCode)) return true;
    }
    if (!store_.hasBoard(publicCode)) return false;
    std::lock_guard lock(knownMutex_);
    knownBoards_.insert(publicCode);
    return true;
}

void BoardServer::answer(const httplib::Request& request, httplib::Response& response) {
    if (request.method != "GET" && request.method != "HEAD") {
        response.set_header("Allow", "GET, HEAD");
        return refuse(response, 405, "only GET is answered");
    }
    if (request.headers.size() > options_.maxHeaders)
        return refuse(response, 431, "too many headers");
    // The raw target is used, not httplib's decoded path, where "%2F" would already have become a
    // slash and split a name. Without a '?' find gives npos and the whole target stays.
    std::string_view target = request.target;
    target = target.substr(0, target.find('?'));
    if (target == "/") {
        response.set_content("skidline-board\n", "text/plain");
        return;
    }
    auto parsed = parseBoardRequest(target);
    if (auto* error = std::get_if<RequestError>(&parsed))
        return refuse(response, error->status, error->reason);
    BoardRequest& board = std::get<BoardRequest>(parsed);
    try {
        if (board.writes()) {
            auto publicCode = boardOfWriter(board.code);
            if (!publicCode) return refuse(response, 404, "no such board");
            if (board.action == Action::Add) {
                // The date comes from the server's clock; the request has no field for it.
                board.entry.date = options_.clock();
                store_.add(*publicCode, board.entry);
            } else if (board.action == Action::Delete) {
                store_.remove(*publicCode, board.entry.name);
            } else {
                store_.clear(*publicCode);
                options_.log(
                    fmt::format("skidline-board: board {} cleared", boardTag(*publicCode)));
            }
            // Set after the store call has returned, so a StoreError cannot leave an "OK" behind.
            // An add that changed nothing, such as a lower score, answers "OK" too.
            response.set_content("OK", "text/plain");
            return;
        }
        if (!hasBoard(board.code)) return refuse(response, 404, "no such board");
        std::vector<Entry> entries;
        if (board.action == Action::Get) {
            // An unknown name leaves the list empty, which in pipe form is an empty body, not a
            // 404.
            if (auto entry = store_.find(board.code, board.entry.name)) entries.push_back(*entry);
        } else {
            entries = store_.list(board.code, board.order, board.page);
        }
        response.set_content(formatEntries(board.format, entries), contentType(board.format));
    } catch (const StoreError& error) {
        // The details go to the log; the client gets a fixed sentence.
        options_.log(fmt::format("skidline-board: {}", error.what()));
        refuse(response, 503, "the board's store is not answering");
    }
}

}  // namespace skidline::board
