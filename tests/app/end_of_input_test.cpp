// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue.h"

namespace rmcodes::testing {
namespace {

// Input that ends at one read of one screen: the run must end at once with status 1, a line
// on standard error, and the read's prompt as the last thing written.
struct EndCase {
  // Names the read at which the input stops, and serves just to label a failure.
  const char* where;
  std::string input;
  // Compared with the tail of the output, so earlier screens need not be spelled out. Typed input
  // is echoed: two empty lines leave two line ends after the prompt.
  std::string lastOutput;
};

// Each input is the start of a dialogue, cut so that the next read finds nothing. The refusal
// cases stop at the repeated prompt, and the part-way cases inside a word that still lacks
// positions.
TEST(EndOfInputTest, EndsTheRunAtEveryRead) {
  // For m = 7 a word has 2^7 = 128 positions; the case below types 100 of them, so 28 are still
  // awaited.
  const std::string word128(128, '0');
  const std::vector<EndCase> cases = {
      {"main menu", "", "Vashiat izbor: "},
      {"main menu after a refusal", "x\n", "Opitaite otnovo.\nVashiat izbor: "},
      {"main menu after empty lines", "\n\n", "Vashiat izbor: \n\n"},
      {"Boolean submenu", "1\n", "Vashiat izbor: "},
      {"number of variables", "1\n1\n", "(mejdu 0 i 9): "},
      {"number of variables after a refusal", "1\n1\n10\n",
       "mejdu 0 i 9.\nVavedete broia na promenlivite (mejdu 0 i 9): "},
      {"polynomial", "1\n1\n3\n", "v1, v2, v3\n? "},
      {"polynomial after a bad term", "1\n1\n3\nv0\n", "Nevaliden chlen: \"v0\"\n? "},
      {"submenu after the pause", "1\n1\n3\nv1\n", "Vashiat izbor: "},
      {"vector", "1\n2\n", "Vavedete vektor na polinom: "},
      {"vector after an empty line", "1\n2\n\n",
       "Vektorut e prazen!\nVavedete vektor na polinom: "},
      {"parameters submenu", "2\n", "Vashiat izbor: "},
      {"listing", "2\n1\n", "promenlivite m: "},
      {"listing after a refusal", "2\n1\n31\n",
       "mejdu 0 i 30.\nVavedete broia na promenlivite m: "},
      {"search", "2\n2\n", "popraviane t: "},
      {"Reed m", "3\n", "(2<=m<=10): "},
      {"Reed r", "3\n3\n", "(0<=r<=1) : "},
      {"Reed word", "3\n3\n1\n", "dekodirane: "},
      {"Reed word part-way", "3\n3\n1\n0101\n", "dekodirane: 0101\n"},
      {"Reed word part-way, no last line end", "3\n3\n1\n0101", "dekodirane: 0101\n"},
      {"Reed long word part-way", "3\n7\n1\n" + word128.substr(0, 100) + "\n",
       word128.substr(0, 100) + "\n"},
      {"second-type m", "4\n", "(4<=m<=6): "},
      {"second-type word", "4\n4\n", "dekodirane: "},
      {"second-type word part-way", "4\n4\n0000\n", "dekodirane: 0000\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.input);
    EXPECT_EQ(run.status, 1) << c.where;
    EXPECT_EQ(run.errors, "rmcodes: end of input before the dialogue was finished\n") << c.where;
    // This must stop the test, since the unsigned subtraction below would wrap on a shorter output
    // and substr would throw.
    ASSERT_GE(run.output.size(), c.lastOutput.size()) << c.where;
    EXPECT_EQ(run.output.substr(run.output.size() - c.lastOutput.size()), c.lastOutput)
        << c.where << "\n"
        << run.output;
  }
}

}  // namespace
}  // namespace rmcodes::testing
