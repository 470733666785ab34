#include "text/number_text.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace skidline::text
