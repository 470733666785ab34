// Two board servers, each with its own connections to one Redis, taking adds for the same
// names at once: the board keeps every name once with the highest score either took.

#include "redis_store.h"
#include "server/support/redis_process.h"
#include "server/support/running_board.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace skidline::testing {
namespace {

// Four threads add random scores for ten shared names, the even ones through one server and the
// odd ones through the other. Each thread notes its own highest accepted score per name, and after
// the joins these are merged and compared with the list one server gives. A lost update between
// the two stores would leave a lower score than expected.
TEST(BoardSharedRedis, TwoServersKeepTheHighestScoreOfEveryName) {
    RedisProcess redis;
    if (!redis.running())
        GTEST_SKIP() << "no redis-server for the Redis store: " << redis.failure();
    board::RedisStore storeA("127.0.0.1", redis.port(), 10000, 4),
        storeB("127.0.0.1", redis.port(), 10000, 4);
    RunningBoard serverA(storeA), serverB(storeB);
    constexpr int kWriters = 4, kAdds = 100, kNames = 10;
    // One map per thread, sized before any starts, so the threads need no lock.
    std::vector<std::map<std::string, int>> highest(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            // Fixed seeds repeat the same names and scores on each run; only their interleaving
            // varies.
            std::mt19937 random(static_cast<unsigned>(w) + 11);
            const RunningBoard& server = w % 2 ? serverB : serverA;
            for (int i = 0; i < kAdds; ++i) {
                std::string name = "racer" + std::to_string(random() % kNames);
                int score = static_cast<int>(random() % 100000);
                if (server.get(writePath("/add/" + name + "/" + std::to_string(score))).body !=
                    "OK")
                    continue;
                // -1 is below any score, so a first score of 0 is still recorded.
                highest[w][name] = std::max(highest[w].count(name) ? highest[w][name] : -1, score);
            }
        });
    }
    for (auto& t : writers) t.join();
    std::map<std::string, int> expected;
    for (const auto& part : highest)
        for (const auto& [name, score] : part)
            expected[name] = std::max(expected.count(name) ? expected[name] : -1, score);

    std::map<std::string, int> listed;
    std::istringstream lines(serverB.get(readPath("/pipe")).body);
    for (std::string line; std::getline(lines, line);) {
        size_t bar = line.find('|');
        EXPECT_EQ(listed.count(line.substr(0, bar)), 0u) << "listed twice: " << line;
        // stoi stops at the next bar, so "512|0|" gives 512.
        listed[line.substr(0, bar)] = std::stoi(line.substr(bar + 1));
    }
    EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace skidline::testing
