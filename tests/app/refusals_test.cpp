// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue.h"

namespace rmcodes::testing {
namespace {

// Every refusal, typed into the real executable from the main menu, followed by the answer
// that the prompt takes: the refusal stands on its own line, the prompt comes again, and the
// good answer carries the dialogue on to its result.
struct RefusalCase {
  const char* where;
  std::string input;
  std::string shown;
};

TEST(RefusalsTest, EveryRefusalLetsTheNextGoodAnswerWork) {
  const std::string bad = "Nevalidno chislo! Opitaite otnovo.\n";
  const std::vector<RefusalCase> cases = {
      {"main menu", "12x\n1\n3\n5\n", "Vashiat izbor: 12x\n" + bad + "Vashiat izbor: 1\n"},
      {"menu choice out of range", "40000\n5\n", "Vashiat izbor: 40000\n\f"},
      {"submenu", "1\n$\n3\n5\n", "Vashiat izbor: $\n" + bad + "Vashiat izbor: 3\n"},
      {"polynomial m", "1\n1\n10\n2\nv1\n3\n5\n",
       "(mejdu 0 i 9): 10\nStoinostta triabva da e mejdu 0 i 9.\n"
       "Vavedete broia na promenlivite (mejdu 0 i 9): 2\n"},
      {"polynomial term", "1\n1\n2\n1 \nv1\n3\n5\n",
       "? 1 \nNevaliden chlen: \"1 \"\n? v1\nVektorut na polinoma e: 0011\n"},
      {"empty vector", "1\n2\n\n01\n3\n5\n",
       "polinom: \nVektorut e prazen!\nVavedete vektor na polinom: 01\nPolinomut e: v1\n"},
      {"listing m", "2\n1\n31\n0\n3\n5\n",
       "m: 31\nStoinostta triabva da e mejdu 0 i 30.\nVavedete broia na promenlivite m: 0\n"
       "Kodut RM(0,0)"},
      {"search t", "2\n2\nabc\n1\n3\n5\n",
       "t: abc\n" + bad + "Vavedete broia na greshkite za popraviane t: 1\nPurvite 10"},
      {"Reed m", "3\n11\n2\n0\n0001\n5\n",
       "(2<=m<=10): 11\nStoinostta triabva da e mejdu 0 i 10.\n"
       "Vavedete broia na promenlivite m (2<=m<=10): 2\n"},
      {"Reed r", "3\n2\n-\n0\n0001\n5\n",
       ") : -\n" + bad +
           "Vavedete stepenta r (0<=r<=0) : 0\nVavedete vektor za dekodirane: 0001\n"
           "Vektorut e uspeshno dekodiran: 0000\n"},
      {"second-type m", "4\n10\n4\n0000000000000000\n5\n",
       "(4<=m<=6): 10\nStoinostta triabva da e mejdu 0 i 9.\n"
       "Vavedete broia na promenlivite m (4<=m<=6): 4\nStepenta e 2.\n"},
      {"leftover characters at the menu", "3\n2\n0\n0001x\n5\n",
       "dekodiran: 0000\nNatisnete klavish...\f"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.input);
    EXPECT_EQ(run.status, 0) << c.where << "\n" << run.output;
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.where << "\n" << run.output;
  }
  // The leftover x stood behind the word without a line end: its refusal starts a new line.
  const ToolRun leftover = RunTool("3\n2\n0\n0001x\n5\n");
  EXPECT_NE(leftover.output.find("Vashiat izbor: \n" + bad + "Vashiat izbor: 5\n"),
            std::string::npos)
      << leftover.output;
}

}  // namespace
}  // namespace rmcodes::testing
