#pragma once
// A small web server on 127.0.0.1 for the web client's tests, on a free port, serving from
// its own thread until the test ends. Its pages:
//   /hello            200 "lap times"
//   /missing          404 "no such board"
//   /bytes/N          200 with exactly N bytes
//   /endless          a chunked body that goes on until the client hangs up
//   /hold             answers "held" only when released (or after ten seconds)
//   /redirect         302 to /hello

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace skidline::testing {

class TestCertificates;

class LocalServer {
  public:
    LocalServer();                                               // plain HTTP
    explicit LocalServer(const TestCertificates& certificates);  // HTTPS
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    bool running() const { return port_ > 0; }
    std::string url(const std::string& path) const;

    // Lets every held request answer, now and from now on.
    void release();
    int heldNow() const { return held_; }
    // Bytes of /endless sent so far.
    size_t endlessBytesSent() const { return endlessSent_; }

  private:
    void start();

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable releasedSignal_;
    bool released_ = false;
    std::atomic<int> held_{0};
    std::atomic<size_t> endlessSent_{0};
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort();

}  // namespace skidline::testing
