#include "text/number_text.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include <ostream>

namespace skidline::text {
namespace {

struct NumberCase {
    double value;
    const char* text;

    friend std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
        return out << c.text;
    }
};

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, ShortestFormWithUpToFourteenDigits) {
    EXPECT_EQ(numberText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, NumberTextTest,
    ::testing::Values(NumberCase{5000, "5000"}, NumberCase{12, "12"}, NumberCase{12.3, "12.3"},
                      NumberCase{0, "0"}, NumberCase{-0.0, "0"}, NumberCase{-7, "-7"},
                      NumberCase{0.1 + 0.2, "0.3"},  // 0.30000000000000004 to fourteen digits
                      NumberCase{1.0 / 3, "0.33333333333333"}, NumberCase{2.5e-5, "2.5e-05"},
                      NumberCase{99999999999999, "99999999999999"},  // fourteen nines still fit
                      NumberCase{-99999999999999, "-99999999999999"}, NumberCase{1e14, "1e+14"},
                      NumberCase{123456789012346, "1.2345678901235e+14"}, NumberCase{1e15, "1e+15"},
                      // The HUD's time in seconds with one cut decimal.
                      NumberCase{123.0 / 10, "12.3"}, NumberCase{120.0 / 10, "12"}));

// Tenths, as the HUD's time shows them, and the values a hair either side, against the general
// rule: the shortest form with up to fourteen significant digits.
TEST(NumberText, TenthsReadAsTheGeneralRuleWrites) {
    for (long long whole : {0LL, 1LL, 9LL, 10LL, 99LL, 12345LL, 999999999999LL, 123456789012LL}) {
        for (int tenth = 0; tenth < 10; ++tenth)
            for (int sign : {1, -1}) {
                const double exact = sign * (static_cast<double>(whole) * 10 + tenth) / 10;
                for (double value : {exact, std::nextafter(exact, 1e300),
                                     std::nextafter(exact, -1e300), exact + 1e-9}) {
                    if (value == 0) continue;  // negative zero is 0, as above
                    EXPECT_EQ(numberText(value), fmt::format("{:.14g}", value)) << value;
                }
            }
    }
}

}  // namespace
}  // namespace skidline::text
