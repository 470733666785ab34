#include "engine/system/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using skidline::engine::Log;
using skidline::engine::UrlOpener;

namespace {

// The launcher captures `this`, so a Launches must stay in place and outlive the opener that holds
// it. It reports success each time, so a false from open() comes from the address check.
struct Launches {
    std::vector<std::vector<std::string>> calls;
    UrlOpener::Launcher launcher() {
        return [this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return true;
        };
    }
};

class UrlOpenerRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(UrlOpenerRefuses, AnythingButAWebAddressWithALine) {
    Log log;
    log.setEcho(false);
    Launches launches;
    UrlOpener opener(log, launches.launcher());
    EXPECT_FALSE(opener.open(GetParam()));
    EXPECT_TRUE(launches.calls.empty());
    EXPECT_EQ(log.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(NotWebAddresses, UrlOpenerRefuses,
                         ::testing::Values("file:///etc/passwd", "javascript:alert(1)",
                                           "ftp://example.com/file", "mailto:someone@example.com",
                                           "", "http://", "https:", "example.com",
                                           " https://example.com", "--help",
                                           "httpx://example.com"));

class UrlOpenerOpens : public ::testing::TestWithParam<const char*> {};

TEST_P(UrlOpenerOpens, WebAddressesAsOneArgumentOfTheOpener) {
    Log log;
    log.setEcho(false);
    Launches launches;
    UrlOpener opener(log, launches.launcher());
    EXPECT_TRUE(opener.open(GetParam()));
    ASSERT_EQ(launches.calls.size(), 1u);
    // Comparing the whole vector proves that spaces, quotes and semicolons stay inside one
    // argument.
    EXPECT_EQ(launches.calls[0], (std::vector<std::string>{"xdg-open", GetParam()}));
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(WebAddresses, UrlOpenerOpens,
                         ::testing::Values("http://example.com",
                                           "https://example.com/app?id=12&ref=game",
                                           "HTTPS://EXAMPLE.COM/",
                                           "https://example.com/a b;rm -rf ~;$(reboot)'\""));

TEST(UrlOpener, StartsARealProgramWithoutWaitingForIt) {
    Log log;
    log.setEcho(false);
    // `true` ignores its arguments and exits with 0, so no browser opens.
    UrlOpener opener(log, "true");
    EXPECT_TRUE(opener.open("https://example.com"));
    EXPECT_TRUE(opener.open("https://example.com/again"));
    EXPECT_TRUE(log.lines().empty());
}

TEST(UrlOpener, AMissingOpenerIsOneLineAndFalse) {
    Log log;
    log.setEcho(false);
    UrlOpener opener(log, "skidline-no-such-opener");
    EXPECT_FALSE(opener.open("https://example.com"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("skidline-no-such-opener"));
}

}  // namespace
