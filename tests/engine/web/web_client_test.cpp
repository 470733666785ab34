/*
 * Checks the web client against a real local server, from plain answers through limits,
 * cancellation and teardown to HTTPS trust. The tests play the part of the game loop: they start a
 * request with a callback, then call update again and again until a condition on the answer or on
 * the server's counters holds. Where timing matters, a test first waits until the server reports
 * the request as held, so it knows the request is truly under way. To show that something does not
 * happen, a test runs extra frames and then looks at its counters.
 */
#include "engine/web/web_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "local_server.h"
#include "support/scratch_folder.h"
#include "test_certificates.h"

using skidline::engine::RequestId;
using skidline::engine::WebClient;
using skidline::engine::WebLimits;
using skidline::engine::WebResponse;
using skidline::testing::closedPort;
using skidline::testing::LocalServer;
using skidline::testing::ScratchFolder;
using skidline::testing::TestCertificates;

namespace {

// Frames are run with a short real pause so the server's thread gets its turn. The bound only
// stops a broken test from hanging; no test depends on how long anything takes.
constexpr int kMostFrames = 20000;

void runFrames(WebClient& client, int frames) {
    for (int i = 0; i < frames; ++i) {
        // The client gets its turn through update; without this call a waiting test would see no
        // progress, however long it slept.
        client.update(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Runs frames until `done` holds; false when it never did.
template <typename Condition>
bool runUntil(WebClient& client, Condition done) {
    // The condition is tested before each frame, so one that already holds costs no frame. With at
    // least 1 ms of sleep a frame, the bound allows 20 seconds or more, longer than the ten
    // seconds /hold can last.
    for (int i = 0; i < kMostFrames && !done(); ++i) runFrames(client, 1);
    return done();
}

// Fetches one address and waits for its answer.
std::optional<WebResponse> fetch(WebClient& client, const std::string& url) {
    std::optional<WebResponse> answer;
    // The response is copied out, so it can still be read after the callback has returned.
    client.get(url, [&](const WebResponse& r) { answer = r; });
    // A missing answer is recorded here, but the empty result still goes back, so callers assert
    // on it before reading through it.
    if (!runUntil(client, [&] { return answer.has_value(); })) ADD_FAILURE() << "no answer";
    return answer;
}

// One page with the status and the exact text the client should report for it.
struct AnswerCase {
    const char* path;
    long status;
    const char* text;
};

class WebClientAnswers : public ::testing::TestWithParam<AnswerCase> {};

// An HTTP error status is an answer, not a failure: the leaderboard counts only failures.
TEST_P(WebClientAnswers, WithStatusAndText) {
    LocalServer server;
    ASSERT_TRUE(server.running());
    WebClient client;
    auto answer = fetch(client, server.url(GetParam().path));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->failed) << answer->error;
    EXPECT_EQ(answer->status, GetParam().status);
    EXPECT_EQ(answer->text, GetParam().text);
    EXPECT_TRUE(answer->error.empty());
    // An answered request must also leave the pending count, not just run its callback.
    EXPECT_EQ(client.pending(), 0u);
}

// The redirect case expects the status and text of /hello, so it passes only if the client follows
// the 302 itself. Test names drop the leading slash, since gtest allows only letters, digits and
// underscores in them: "/hello" becomes "hello".
INSTANTIATE_TEST_SUITE_P(Pages, WebClientAnswers,
                         ::testing::Values(AnswerCase{"/hello", 200, "lap times"},
                                           AnswerCase{"/missing", 404, "no such board"},
                                           AnswerCase{"/redirect", 200, "lap times"}),
                         [](const auto& info) { return std::string(info.param.path + 1); });

TEST(WebClient, ARefusedConnectionFails) {
    WebClient client;
    auto answer = fetch(client, "http://127.0.0.1:" + std::to_string(closedPort()) + "/hello");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->failed);
    // No HTTP response ever came, so there is no status to report and it stays 0.
    EXPECT_EQ(answer->status, 0);
    EXPECT_FALSE(answer->error.empty());
}

TEST(WebClient, AServerThatTakesTooLongFailsAtTheTimeLimit) {
    LocalServer server;
    WebLimits limits;
    // Far below the ten seconds after which /hold answers by itself, so a client that ignored the
    // limit would get a 200 and fail the checks below.
    limits.totalTimeoutMs = 300;
    WebClient client(limits);
    auto answer = fetch(client, server.url("/hold"));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->failed);
    EXPECT_EQ(answer->status, 0);
    EXPECT_TRUE(answer->text.empty());
}

TEST(WebClient, TheFrameLoopRunsOnWhileARequestIsOut) {
    LocalServer server;
    WebClient client;
    std::optional<WebResponse> answer;
    client.get(server.url("/hold"), [&](const WebResponse& r) { answer = r; });
    // Without this wait the frames below might all pass before the request reached the server, and
    // would prove nothing.
    ASSERT_TRUE(runUntil(client, [&] { return server.heldNow() == 1; }));
    // Each of these frames must come back while the server still holds the answer.
    runFrames(client, 50);
    EXPECT_FALSE(answer);
    EXPECT_EQ(server.heldNow(), 1);
    EXPECT_EQ(client.pending(), 1u);
    server.release();
    ASSERT_TRUE(runUntil(client, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->text, "held");
}

// A body limit in bytes, the page to fetch under it, and whether that fetch should fail.
struct SizeCase {
    size_t limit;
    const char* path;
    bool failed;
};

class WebClientBodyLimit : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WebClientBodyLimit, BodiesOverTheLimitFail) {
    LocalServer server;
    WebLimits limits;
    limits.maxBodyBytes = GetParam().limit;
    WebClient client(limits);
    auto answer = fetch(client, server.url(GetParam().path));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->failed, GetParam().failed) << answer->error;
    if (GetParam().failed) {
        // The part of the body received before the limit was hit must not be handed over as if it
        // were an answer.
        EXPECT_TRUE(answer->text.empty());
        EXPECT_FALSE(answer->error.empty());
    }
}

// The limit is inclusive: 1000 bytes pass under a limit of 1000 and 1001 fail, and the same holds
// around 1048576, which is 1 << 20. A chunked body such as /endless announces no length, so there
// the client has to count bytes as they arrive.
INSTANTIATE_TEST_SUITE_P(Sizes, WebClientBodyLimit,
                         ::testing::Values(SizeCase{1000, "/bytes/1000", false},
                                           SizeCase{1000, "/bytes/1001", true},
                                           SizeCase{1 << 20, "/bytes/1048576", false},
                                           SizeCase{1 << 20, "/bytes/1048577", true},
                                           SizeCase{1000, "/endless", true}),
                         [](const auto& info) {
                             std::string path = info.param.path + 1;
                             // Slashes are not allowed in gtest names, so "/bytes/1000" with limit
                             // 1000 becomes "bytes_1000_limit_1000".
                             std::replace(path.begin(), path.end(), '/', '_');
                             return path + "_limit_" + std::to_string(info.param.limit);
                         });

TEST(WebClient, AnEndlessBodyIsCutOffSoonAfterTheLimit) {
    LocalServer server;
    WebClient client;  // the standard 1 MiB limit
    auto answer = fetch(client, server.url("/endless"));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->failed);
    // What was already on its way in socket buffers may still be sent, but not much more.
    runFrames(client, 100);
    // 16 MiB leaves wide room for buffering above the 1 MiB limit, yet lies far below the server's
    // own 256 MiB cap, so a client that kept reading would be caught.
    EXPECT_LT(server.endlessBytesSent(), size_t{16} << 20);
}

TEST(WebClient, ACancelledRequestNeverAnswers) {
    LocalServer server;
    WebClient client;
    int answers = 0;
    RequestId held = client.get(server.url("/hold"), [&](const WebResponse&) { ++answers; });
    // One that fails at once is cancelled before its failure could be delivered.
    RequestId broken = client.get("gopher://127.0.0.1/", [&](const WebResponse&) { ++answers; });
    client.cancel(broken);
    ASSERT_TRUE(runUntil(client, [&] { return server.heldNow() == 1; }));
    // Cancelled while the server is known to be holding it, so this covers a request in flight and
    // not one still waiting to be sent.
    client.cancel(held);
    client.cancel(held);    // twice is harmless
    client.cancel(999999);  // so is one that never was
    server.release();
    // Once the count is back to 0 the handler has stopped waiting, and the frames after it give a
    // stray answer time to show up.
    ASSERT_TRUE(runUntil(client, [&] { return server.heldNow() == 0; }));
    runFrames(client, 100);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(client.pending(), 0u);
}

TEST(WebClient, AnAnswerMayStartTheNextRequest) {
    LocalServer server;
    WebClient client;
    std::vector<std::string> chain;
    client.get(server.url("/missing"), [&](const WebResponse& first) {
        chain.push_back(first.text);
        // This calls get from within a callback, so the client must accept a new request while it
        // is still delivering an answer.
        client.get(server.url("/hello"),
                   [&](const WebResponse& second) { chain.push_back(second.text); });
        // The next request is not answered from inside this one.
        EXPECT_EQ(chain.size(), 1u);
    });
    ASSERT_TRUE(runUntil(client, [&] { return chain.size() == 2; }));
    EXPECT_EQ(chain, (std::vector<std::string>{"no such board", "lap times"}));
}

TEST(WebClient, AnAnswerMayCancelAnotherRequest) {
    LocalServer server;
    WebClient client;
    int answers = 0;
    // Both ids are stored before the first frame is run, and the callbacks read them by reference,
    // so whichever runs first cancels the other by its real id.
    RequestId ids[2] = {};
    // Whichever answers first cancels the other, whether it is still out or already done.
    ids[0] = client.get(server.url("/hello"), [&](const WebResponse&) {
        ++answers;
        client.cancel(ids[1]);
    });
    ids[1] = client.get(server.url("/hello"), [&](const WebResponse&) {
        ++answers;
        client.cancel(ids[0]);
    });
    // Waiting for the pending count as well shows that the cancelled request is gone from the
    // client, while the extra frames would expose a late second answer.
    ASSERT_TRUE(runUntil(client, [&] { return answers > 0 && client.pending() == 0; }));
    runFrames(client, 50);
    EXPECT_EQ(answers, 1);
}

class WebClientRefusesScheme : public ::testing::TestWithParam<const char*> {};

TEST_P(WebClientRefusesScheme, OnlyHttpAndHttpsAreFetched) {
    WebClient client;
    auto answer = fetch(client, GetParam());
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->failed);
    // For the file address this matters most: a client that opened local files could hand their
    // contents over as text.
    EXPECT_TRUE(answer->text.empty());
}

INSTANTIATE_TEST_SUITE_P(Schemes, WebClientRefusesScheme,
                         ::testing::Values("file:///etc/passwd", "ftp://127.0.0.1/",
                                           "gopher://127.0.0.1/", ""));

TEST(WebClient, DroppingTheClientDropsItsRequestsQuietly) {
    LocalServer server;
    // Declared outside the block because the callbacks hold references to it and it is read after
    // the client is gone.
    int answers = 0, answeredBeforeTheDrop = 0;
    {
        WebClient client;
        client.get(server.url("/hold"), [&](const WebResponse&) { ++answers; });
        client.get(server.url("/hello"), [&](const WebResponse&) { ++answers; });
        // Makes sure the client is destroyed with a request really in flight. The server outlives
        // the client and lets the held handler go in its own destructor.
        runUntil(client, [&] { return server.heldNow() == 1; });
        // The quick one may have been answered while the other was being held.
        answeredBeforeTheDrop = answers;
    }
    EXPECT_EQ(answers, answeredBeforeTheDrop);
    EXPECT_LE(answers, 1);  // never the held one
}

// Runs the local server over HTTPS and writes two authority files: the one that signed the
// server's certificate and one that did not. A failed assertion in SetUp keeps the test body from
// running.
class WebClientHttps : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(certificates.ok());
        ASSERT_TRUE(server.running());
        ASSERT_TRUE(certificates.writeAuthority(folder / "authority.pem"));
        ASSERT_TRUE(stranger.writeAuthority(folder / "stranger.pem"));
    }
    // Must stay above the server, which takes its certificate and key from here while being
    // constructed.
    TestCertificates certificates;
    TestCertificates stranger{"Some Other Authority"};
    LocalServer server{certificates};
    ScratchFolder folder;
};

TEST_F(WebClientHttps, ASecureServerAnswersWhenItsAuthorityIsTrusted) {
    WebLimits limits;
    // Trust comes from this file: it holds the authority's certificate, not the server's, so the
    // client has to verify the signature between them.
    limits.certificateAuthorities = (folder / "authority.pem").string();
    WebClient client(limits);
    auto answer = fetch(client, server.url("/hello"));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->failed) << answer->error;
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->text, "lap times");
}

TEST_F(WebClientHttps, ACertificateNoTrustedAuthoritySignedFails) {
    // In neither round is the client given the authority that signed the server's certificate. The
    // stranger's file is a well-formed authority, so the second round shows that having some
    // authority is not enough.
    for (std::string authorities : {std::string(), (folder / "stranger.pem").string()}) {
        WebLimits limits;
        limits.certificateAuthorities = authorities;
        WebClient client(limits);
        auto answer = fetch(client, server.url("/hello"));
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->failed) << "trusted with authorities '" << authorities << "'";
        EXPECT_TRUE(answer->text.empty());
    }
}

}  // namespace
