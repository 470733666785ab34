#pragma once
// A small leaderboard service for the tests, on 127.0.0.1 and a free port: it keeps a board
// (add, delete, the board as JSON, best score first), records every request's path in order,
// and can be told to answer badly.

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace skidline::testing {

class TestCertificates;

class BoardServer {
  public:
    enum class Mode {
        Normal,
        Fail500,    // every request gets HTTP 500 with a short text
        Stall,      // every request is held until the server stops (or 10 s)
        Garbage,    // the board comes back as text that is no JSON
        Oversized,  // the board comes back larger than the web client takes
    };
    static constexpr const char* kPrivateCode = "u8jzPde0IgxLd6GncfBAepfJBd0Kh8oOOL8dKLzdocJ2";
    static constexpr const char* kPublicCode = "8de95ce688835cef54ba2db4";

    BoardServer();
    // Over HTTPS with the certificate of `certificates`, which must outlive the server.
    explicit BoardServer(const TestCertificates& certificates);
    ~BoardServer();

    std::string writeUrl() const;  // SCHEME://127.0.0.1:PORT/lb/<private code>
    std::string readUrl() const;   // SCHEME://127.0.0.1:PORT/lb/<public code>/json

    void setMode(Mode mode);
    // The board's answer, given whole instead of made from the entries.
    void setBoardText(std::optional<std::string> text);
    void putEntry(const std::string& id, const std::string& name, long score);
    std::vector<std::string> requests() const;  // paths, oldest first
    // Stops answering; a later request is refused.
    void stop();

  private:
    struct Entry {
        std::string name;
        long score = 0;
    };
    std::string boardJson() const;
    bool answerBadly(httplib::Response& r, bool isFetch);
    void record(const httplib::Request& q);
    void start();

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    Mode mode_ = Mode::Normal;
    std::optional<std::string> boardText_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> requests_;
};

}  // namespace skidline::testing
