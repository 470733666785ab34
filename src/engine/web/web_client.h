#pragma once
// HTTP and HTTPS GET requests that never hold up a frame. Transfers run inside libcurl's
// multi interface, which the client drives a little in every frame (it is an engine
// Service); completions are delivered on the main thread from update().
//
// What a caller may rely on:
// - A completion arrives exactly once, from a later update(), never from inside get().
// - After cancel(id) the completion of that request never arrives.
// - Completions may start and cancel other requests, including ones finished in the same
//   frame. They must not destroy the client.
// - No request is retried. Every request has a connect limit, a total time limit and a limit
//   on the size of the body.
// - Nothing is written to the console: addresses may hold credentials.

#include "engine/engine.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace skidline::engine {

struct WebResponse {
    // True only when no whole answer came back: no connection, a time limit passed, a body
    // over the size limit, a certificate that did not check out, an address curl cannot use.
    // An answer with an HTTP error status (404, 500) is not a failure: read `status`.
    bool failed = false;
    std::string text;   // the response body; empty when failed
    long status = 0;    // the HTTP status; 0 when the server never answered
    std::string error;  // why it failed, for the console; empty when it did not
};

struct WebLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    size_t maxBodyBytes = 1 << 20;  // 1 MiB
    // A file of certificate authorities to trust instead of the system's (tests); empty
    // means the system's. Certificates are always checked.
    std::string certificateAuthorities;
};

using RequestId = uint64_t;  // never 0

class WebClient final : public Service {
  public:
    using Completion = std::function<void(const WebResponse&)>;

    explicit WebClient(WebLimits limits = {});
    // Drops every request in flight; none of their completions arrive.
    ~WebClient() override;

    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    RequestId get(const std::string& url, Completion done);
    // Harmless for a request that has finished, been cancelled or never existed.
    void cancel(RequestId id);
    // Requests whose completion has not yet been delivered.
    size_t pending() const;

    // Moves transfers along without waiting, then delivers the completions of those that
    // ended.
    void update(double now) override;

  private:
    struct Transfer;
    struct Finished {
        RequestId id;
        Completion done;
        WebResponse response;
    };

    void collectEnded();
    void finishNow(RequestId id, Completion done, std::string error);

    WebLimits limits_;
    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::map<RequestId, std::unique_ptr<Transfer>> running_;
    std::deque<Finished> finished_;  // waiting to be delivered, in the order they ended
    RequestId nextId_ = 1;
};

}  // namespace skidline::engine
