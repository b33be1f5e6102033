// SPDX-License-Identifier: MIT
#include "rmcodes/sim/parameter_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rmcodes {
namespace {

TEST(ParameterListTest, ListsAndRangesGiveTheNumbersAsTyped) {
  struct Case {
    std::string text;
    std::vector<double> values;
  };
  const std::vector<Case> cases = {
      {"0.005:0.005:0.05", {0.005, 0.01, 0.015, 0.02, 0.025, 0.03, 0.035, 0.04, 0.045, 0.05}},
      {"0:0.5:3", {0, 0.5, 1, 1.5, 2, 2.5, 3}},
      {"0.1:0.1:0.35", {0.1, 0.2, 0.3}},
      {"-2:1.25:1", {-2, -0.75, 0.5}},
      {"1,2.5,-3,+4", {1, 2.5, -3, 4}},
      {"0.01,0.02:0.01:0.04,1.", {0.01, 0.02, 0.03, 0.04, 1}},
      {"7:1:7", {7}},
  };
  for (const Case& c : cases) {
    std::vector<double> values;
    ParameterListError error;
    ASSERT_TRUE(ParseParameterList(c.text, values, error)) << c.text << ": " << error.message;
    // Exactly the doubles of the literals: what the CSV prints is what was typed.
    EXPECT_EQ(values, c.values) << c.text;
  }
}

TEST(ParameterListTest, FaultsAreNamedWithTheirColumn) {
  struct Case {
    std::string text;
    int column;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"0.1:x:1", 5, "not a decimal number: 'x'"},
      {"1,,2", 3, "not a decimal number: ''"},
      {"0:1e-3:1", 3, "not a decimal number: '1e-3'"},
      {"1,1:2", 3, "a range has three parts, start:step:stop"},
      {"1:2:3:4", 1, "a range has three parts, start:step:stop"},
      {"0:0:1", 1, "a range needs step > 0 and start <= stop"},
      {"2:1:1", 1, "a range needs step > 0 and start <= stop"},
      {"0:-1:-5", 1, "a range needs step > 0 and start <= stop"},
      {"0:0.0001:10", 1, "more than 10000 points"},
      {"0.00000000000001:1:100000000000000", 1, "a range's numbers have too many digits together"},
  };
  for (const Case& c : cases) {
    std::vector<double> values;
    ParameterListError error;
    EXPECT_FALSE(ParseParameterList(c.text, values, error)) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
}

}  // namespace
}  // namespace rmcodes
