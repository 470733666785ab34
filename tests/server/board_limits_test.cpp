// What the board server does with requests it must not serve as asked: too long, too many
// headers, another method, a client that stops sending, and a store that stops answering.

#include "redis_store.h"
#include "server/support/redis_process.h"
#include "server/support/running_board.h"
#include "sqlite_store.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <filesystem>

namespace skidline::testing {
namespace {

class BoardLimits : public ::testing::Test {
  protected:
    void SetUp() override {
        store_ = std::make_unique<board::SqliteStore>(folder_ / "board.sqlite", 100, 2);
        board::ServerOptions options;
        options.threads = 2;
        options.timeout = std::chrono::seconds(1);
        board_ = std::make_unique<RunningBoard>(*store_, options);
        ASSERT_TRUE(board_->running());
    }
    void TearDown() override {
        board_.reset();
        store_.reset();
    }

    ScratchFolder folder_{"board-limits"};
    std::unique_ptr<board::SqliteStore> store_;
    std::unique_ptr<RunningBoard> board_;
};

TEST_F(BoardLimits, RefusesOverlongPathsManyHeadersAndOtherMethods) {
    EXPECT_EQ(board_->get(readPath("/json/" + std::string(9000, '1'))).status, 414);

    httplib::Client client("127.0.0.1", board_->port());
    httplib::Headers many;
    for (int i = 0; i < 100; ++i) many.emplace("X-Lap-" + std::to_string(i), "1");
    auto crowded = client.Get(readPath("/json").c_str(), many);
    ASSERT_TRUE(crowded);
    EXPECT_EQ(crowded->status, 431);

    auto posted = client.Post(writePath("/add/bob/10").c_str(), "", "text/plain");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 405);
    EXPECT_EQ(board_->get(readPath("/pipe")).body, "") << "a refused request stored something";
}

TEST_F(BoardLimits, LetsGoOfAClientThatStopsSending) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(board_->port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    const char half[] = "GET /lb/";
    ASSERT_GT(send(fd, half, sizeof(half) - 1, 0), 0);
    // The server's read timeout is 1 s; this socket's own is 10 s, so a read that ends
    // without data means the server hung up.
    timeval wait{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    char buffer[256];
    ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
    close(fd);
    EXPECT_LE(got, 0) << "the server answered half a request";
    // Both threads are still free for others.
    EXPECT_EQ(board_->get(readPath("/json")).status, 200);
}

TEST(BoardStoreDown, AnswersUnavailableWhileItIsDown) {
    auto redis = std::make_unique<RedisProcess>();
    if (!redis->running())
        GTEST_SKIP() << "no redis-server for the Redis store: " << redis->failure();
    board::RedisStore store("127.0.0.1", redis->port(), 100, 2);
    RunningBoard board(store);
    ASSERT_EQ(board.get(writePath("/add/bob/10")).body, "OK");
    redis.reset();
    Answer write = board.get(writePath("/add/al/20"));
    EXPECT_EQ(write.status, 503);
    EXPECT_EQ(write.body, "the board's store is not answering\n");
    EXPECT_EQ(board.get(readPath("/json")).status, 503);
}

}  // namespace
}  // namespace skidline::testing
