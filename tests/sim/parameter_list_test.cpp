// SPDX-License-Identifier: MIT
#include "rmcodes/sim/parameter_list.h"
#include "rmcodes/sim/simulation_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rmcodes {
namespace {

// Checks ParseParameterList, which turns a typed list of numbers and start:step:stop ranges into
// doubles, from three sides. Accepted texts must give the expected points in typed order, doubles
// printed by ShortestDecimal must survive being parsed again, and refused texts must fill in the
// error. Points are compared for exact equality, with no tolerance.
TEST(ParameterListTest, ListsAndRangesGiveTheNumbersAsTyped) {
  struct Case {
    std::string text;
    std::vector<double> values;
  };
  // A range includes stop only when a step lands on it: 0.1:0.1:0.35 ends at 0.3, as 0.4 would
  // pass it. Points added up in doubles would fail here, since 0.1 + 0.1 + 0.1 is not the double
  // nearest 0.3.
  const std::vector<Case> cases = {
      {"0.005:0.005:0.05", {0.005, 0.01, 0.015, 0.02, 0.025, 0.03, 0.035, 0.04, 0.045, 0.05}},
      {"0:0.5:3", {0, 0.5, 1, 1.5, 2, 2.5, 3}},
      {"0.1:0.1:0.35", {0.1, 0.2, 0.3}},
      {"-2:1.25:1", {-2, -0.75, 0.5}},
      {"1,2.5,-3,+4", {1, 2.5, -3, 4}},
      {"0.01,0.02:0.01:0.04,1.", {0.01, 0.02, 0.03, 0.04, 1}},
      {"7:1:7", {7}},
      // The exponent form the CSV writes below 0.0001 and from 10^15.
      {"1e-05,2.5E-3,1e+15,-3e2", {1e-05, 0.0025, 1e15, -300}},
      {"0.01:1e-3:0.013", {0.01, 0.011, 0.012, 0.013}},
      {"1e-100,1E-250:1e-250:3e-250", {1e-100, 1e-250, 2e-250, 3e-250}},
  };
  for (const Case& c : cases) {
    std::vector<double> values;
    ParameterListError error;
    ASSERT_TRUE(ParseParameterList(c.text, values, error)) << c.text << ": " << error.message;
    // Exactly the doubles of the literals: what the CSV prints is what was typed.
    EXPECT_EQ(values, c.values) << c.text;
  }
}

// Every point as the CSV writes it reads back as the same double.
TEST(ParameterListTest, TheCsvsPointsReadBack) {
  // The last two are the least normal and the least positive double, so subnormal values must be
  // read, not refused as too small.
  for (const double value : {1e-05, 1.5e-07, 0.015, 0.0001, 9.99e-05, 1e15, 2.5e16, -20.0, 1e-100,
                             2.2250738585072014e-308, 4.9406564584124654e-324}) {
    std::vector<double> values;
    ParameterListError error;
    const std::string text = ShortestDecimal(value);
    ASSERT_TRUE(ParseParameterList(text, values, error)) << text << ": " << error.message;
    EXPECT_EQ(values, std::vector<double>{value}) << text;
  }
}

TEST(ParameterListTest, FaultsAreNamedWithTheirColumn) {
  struct Case {
    std::string text;
    // Counted from 1. A bad number is marked where it starts, even inside a range (x in 0.1:x:1 is
    // at 5); a fault of the range as a whole is marked at the range's start, as 3 in 1,1:2.
    int column;
    std::string message;
    std::string code;  // and its detail, for a program that words the fault itself
    std::string detail;
  };
  // Repeats are found across items: 0.2 clashes with a point made by 0:0.1:0.3, and the later item
  // is marked. The last range would also exceed 10000 points, yet the fault expected is its
  // digits.
  const std::vector<Case> cases = {
      {"0.1:x:1", 5, "not a decimal number: 'x'", "not-a-number", "x"},
      {"1,,2", 3, "not a decimal number: ''", "not-a-number", ""},
      {"1e", 1, "not a decimal number: '1e'", "not-a-number", "1e"},
      {"1e-1000", 1, "not a decimal number: '1e-1000'", "not-a-number", "1e-1000"},
      {"0.1,1e-400", 5, "'1e-400' is below the least double, 4.9e-324", "below-doubles", "1e-400"},
      {"e5", 1, "not a decimal number: 'e5'", "not-a-number", "e5"},
      {"0.1,0.1", 5, "the point 0.1 is given twice", "repeated-point", "0.1"},
      {"0:0.1:0.3,0.2", 11, "the point 0.2 is given twice", "repeated-point", "0.2"},
      {"1,1:2", 3, "a range has three parts, start:step:stop", "range-parts", ""},
      {"1:2:3:4", 1, "a range has three parts, start:step:stop", "range-parts", ""},
      {"0:0:1", 1, "a range needs step > 0 and start <= stop", "range-order", ""},
      {"2:1:1", 1, "a range needs step > 0 and start <= stop", "range-order", ""},
      {"0:-1:-5", 1, "a range needs step > 0 and start <= stop", "range-order", ""},
      {"0:0.0001:10", 1, "more than 10000 points", "too-many-points", "10000"},
      {"0.00000000000001:1:100000000000000", 1, "a range's numbers have too many digits together",
       "range-digits", ""},
  };
  for (const Case& c : cases) {
    std::vector<double> values;
    ParameterListError error;
    EXPECT_FALSE(ParseParameterList(c.text, values, error)) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
    EXPECT_EQ(error.code, c.code) << c.text;
    EXPECT_EQ(error.detail, c.detail) << c.text;
  }
}

}  // namespace
}  // namespace rmcodes
