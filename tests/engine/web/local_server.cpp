/*
 * Serves a few fixed pages from a background thread, so a client under test talks to a real
 * socket. Both constructors create their kind of server and share one start, which registers the
 * pages and binds a port before the thread begins to listen. Handlers run off the test's thread,
 * so what they share with it is atomic or guarded by the mutex.
 */
#include "local_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "test_certificates.h"

namespace skidline::testing {

namespace {
constexpr auto kLongestHold = std::chrono::seconds(10);
constexpr size_t kEndlessChunk = 64 * 1024;
constexpr size_t kEndlessCap = 256u << 20;  // so even a broken client cannot keep it going
}  // namespace

LocalServer::LocalServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {
    start();
}

LocalServer::LocalServer(const TestCertificates& certificates)
    : server_(std::make_unique<httplib::SSLServer>(certificates.serverCertificate(),
                                                   certificates.serverKey())),
      scheme_("https") {
    start();
}

LocalServer::~LocalServer() {
    // Held handlers are let go first: the join waits for requests in progress, so one still on
    // /hold could stall it for ten seconds.
    release();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LocalServer::url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalServer::release() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a handler between testing the flag and falling asleep cannot
        // miss the wake-up.
        released_ = true;
    }
    releasedSignal_.notify_all();
}

void LocalServer::start() {
    auto& s = *server_;
    // Stopping waits for idle kept-alive connections; keep that short.
    s.set_keep_alive_timeout(1);
    s.Get("/hello", [](const httplib::Request&, httplib::Response& r) {
        r.set_content("lap times", "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
        r.status = 404;
        r.set_content("no such board", "text/plain");
    });
    s.Get(R"(/bytes/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
        r.set_content(std::string(std::stoul(q.matches[1]), 'b'), "text/plain");
    });
    s.Get("/endless", [this](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
            std::string chunk(kEndlessChunk, 'e');
            // The count spans every /endless request to this server: 4096 chunks of 64 KiB reach
            // the cap.
            if (endlessSent_ >= kEndlessCap || !sink.write(chunk.data(), chunk.size())) {
                sink.done();
                return false;
            }
            endlessSent_ += chunk.size();
            return true;
        });
    });
    s.Get("/hold", [this](const httplib::Request&, httplib::Response& r) {
        // Raised before the wait, so a test that sees heldNow() reach 1 knows its request has
        // arrived.
        ++held_;
        std::unique_lock lock(mutex_);
        releasedSignal_.wait_for(lock, kLongestHold, [this] { return released_; });
        --held_;
        r.set_content("held", "text/plain");
    });
    s.Get("/redirect",
          [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/hello"); });
    // Bound here and not on the thread, so url() has the real port once the constructor returns.
    // If binding fails, no thread starts and running() stays false.
    port_ = s.bind_to_any_port("127.0.0.1");
    if (port_ > 0) thread_ = std::thread([&s] { s.listen_after_bind(); });
}

int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed port asks the system for a free one, which getsockname then reads back.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    int port = ntohs(address.sin_port);
    close(fd);  // bound but never listening, and now closed: connections are refused
    return port;
}

}  // namespace skidline::testing
