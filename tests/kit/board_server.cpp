/*
 * Runs a leaderboard on the loopback address in a thread of its own, over HTTP or HTTPS, so a
 * client can be tested through real sockets. Each route records the request's path, then lets the
 * current mode answer in its place, and only after that touches the board. The test's thread and
 * the server's share the entries, mode, paths and stop flag under one mutex. The port is bound
 * before the listening thread starts, so the URLs hold as soon as the constructor returns.
 */
#include "kit/board_server.h"

#include "engine/web/test_certificates.h"

#include <algorithm>
#include <chrono>

namespace skidline::testing {

BoardServer::BoardServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {
    start();
}

BoardServer::BoardServer(const TestCertificates& certificates)
    : server_(std::make_unique<httplib::SSLServer>(certificates.serverCertificate(),
                                                   certificates.serverKey())),
      scheme_("https") {
    start();
}

void BoardServer::start() {
    // Idle connections are dropped after a second, which keeps stop() from waiting long for them.
    server_->set_keep_alive_timeout(1);
    const std::string write = std::string("/lb/") + kPrivateCode;
    // The three groups are the player's id, the score and the shown name. The name may be empty,
    // the other two may not.
    server_->Get(write + R"(/add/([^/]+)/([^/]+)/1/([^/]*))",
                 [this](const httplib::Request& q, httplib::Response& r) {
                     // Recorded before the mode is looked at, so requests that fail or stall are
                     // counted too.
                     record(q);
                     if (answerBadly(r, false)) return;
                     // Locked only now, because record() and answerBadly() take the same mutex,
                     // which is not recursive.
                     std::lock_guard lock(mutex_);
                     const long score = std::stol(q.matches[2]);
                     Entry& entry = entries_[q.matches[1]];
                     entry.name = q.matches[3];
                     // Adding 120 to an entry at 500 leaves 500, though the name is still
                     // replaced. Only a delete lets a score go down here.
                     entry.score = std::max(entry.score, score);
                     r.set_content("OK", "text/plain");
                 });
    server_->Get(write + R"(/delete/([^/]+))",
                 [this](const httplib::Request& q, httplib::Response& r) {
                     record(q);
                     if (answerBadly(r, false)) return;
                     std::lock_guard lock(mutex_);
                     // An unknown id erases nothing and is still answered with OK.
                     entries_.erase(q.matches[1]);
                     r.set_content("OK", "text/plain");
                 });
    server_->Get(std::string("/lb/") + kPublicCode + "/json",
                 [this](const httplib::Request& q, httplib::Response& r) {
                     record(q);
                     if (answerBadly(r, true)) return;
                     r.set_content(boardJson(), "application/json");
                 });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

BoardServer::~BoardServer() {
    stop();
}

// The destructor calls this as well, so it has to work a second time; joinable() skips the
// finished thread.
void BoardServer::stop() {
    {
        // Released before the join, since a stalled handler needs the mutex to wake and finish.
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string BoardServer::writeUrl() const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + "/lb/" + kPrivateCode;
}

std::string BoardServer::readUrl() const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + "/lb/" + kPublicCode + "/json";
}

void BoardServer::setMode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

void BoardServer::setBoardText(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    boardText_ = std::move(text);
}

void BoardServer::putEntry(const std::string& id, const std::string& name, long score) {
    std::lock_guard lock(mutex_);
    // Replaces the entry outright, even with a lower score, unlike an add request.
    entries_[id] = {name, score};
}

std::vector<std::string> BoardServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void BoardServer::record(const httplib::Request& q) {
    std::lock_guard lock(mutex_);
    requests_.push_back(q.path);
}

// Returns true when it has filled in the response itself, and the route must then stop. Garbage
// and Oversized affect only the board fetch, so adds and deletes still work under them.
bool BoardServer::answerBadly(httplib::Response& r, bool isFetch) {
    std::unique_lock lock(mutex_);
    switch (mode_) {
        case Mode::Normal:
            return false;
        case Mode::Fail500:
            r.status = 500;
            r.set_content("board is down", "text/plain");
            return true;
        case Mode::Stall:
            // The wait gives up the mutex, so tests can still read requests() meanwhile. The
            // predicate covers a stop that came first.
            stopping_.wait_for(lock, std::chrono::seconds(10), [this] { return stopped_; });
            r.set_content("late", "text/plain");
            return true;
        case Mode::Garbage:
            if (!isFetch) return false;
            r.set_content("<html>\"name\" oops", "text/html");
            return true;
        case Mode::Oversized:
            if (!isFetch) return false;
            // One byte over 1 MiB: 1048577 spaces.
            r.set_content(std::string((1 << 20) + 1, ' '), "application/json");
            return true;
    }
    return false;
}

std::string BoardServer::boardJson() const {
    std::lock_guard lock(mutex_);
    if (boardText_) return *boardText_;
    std::vector<std::pair<std::string, Entry>> rows(entries_.begin(), entries_.end());
    // The map hands the rows over in id order and the sort is stable, so equal scores stay in id
    // order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](auto& a, auto& b) { return a.second.score > b.second.score; });
    std::string entries;
    for (const auto& [id, entry] : rows) {
        if (!entries.empty()) entries += ",";
        // The "name" field carries the player's id and "text" the shown name, with the score sent
        // as a string.
        entries += "{\"name\":\"" + id + "\",\"score\":\"" + std::to_string(entry.score) +
                   "\",\"seconds\":\"1\",\"text\":\"" + entry.name +
                   "\",\"date\":\"12/25/2026 5:31:02 AM\"}";
    }
    return "{\"dreamlo\":{\"leaderboard\":{\"entry\":[" + entries + "]}}}";
}

}  // namespace skidline::testing
