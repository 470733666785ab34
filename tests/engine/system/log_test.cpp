/*
 * Checks that the log formats and keeps its lines, and that takeNew returns those added since its
 * last call, in order.
 */
#include "engine/system/log.h"

#include <gtest/gtest.h>

using skidline::engine::Log;

TEST(Log, KeepsLinesAndHandsOutOnlyNewOnes) {
    Log log;
    log.setEcho(false);
    log.say("lap {} of {}", 1, 2);
    log.line("second");
    EXPECT_TRUE(log.contains("lap 1 of 2"));
    EXPECT_EQ(log.takeNew(), (std::vector<std::string>{"lap 1 of 2", "second"}));
    log.line("third");
    EXPECT_EQ(log.takeNew(), (std::vector<std::string>{"third"}));
    EXPECT_TRUE(log.takeNew().empty());
}
