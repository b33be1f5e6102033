// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue.h"

namespace rmcodes::testing {
namespace {

// Runs the program's Boolean submenu through typed input and compares whole screens, character for
// character, with the text expected. BooleanScreens builds the input, checks the exit status and
// returns the output cut into screens, which the tests pick out by index. Screen 0 is the main
// menu and screen 1 the submenu with the choice typed, so the dialogue a choice opens is screen 2,
// followed by the submenu and the main menu on the way out. Typed answers are part of the expected
// text, because the output echoes them.
const std::string kHeader = "                  Kodove na Rid-Maler\n\n";

// The screens of a dialogue that enters the Boolean submenu, makes one choice with the given
// answers, and leaves.
std::vector<std::string> BooleanScreens(const std::string& choice, const std::string& answers) {
  const DialogueRun run = RunDialogue("1\n" + choice + "\n" + answers + "3\n5\n");
  // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and so
  // cannot stand in a function that returns one.
  EXPECT_EQ(run.status, 0) << answers;
  return Screens(run.output);
}

TEST(BooleanScreensTest, SubmenuIsDrawnExactly) {
  const std::vector<std::string> screens = BooleanScreens("7", "");
  // Four screens rather than five, since 7 opens no dialogue: main menu, submenu, submenu again,
  // main menu. The assertion must come before the indexing below.
  ASSERT_EQ(screens.size(), 4u);
  const std::string menu = kHeader +
                           "      1 -- Namirane na vektor na zadaden polinom\n"
                           "      2 -- Namirane na polinom po zadaden vektor\n"
                           "      3 -- Izhod\n"
                           "\n"
                           "Vashiat izbor: ";
  EXPECT_EQ(screens[1], menu + "7\n");
  EXPECT_EQ(screens[2], menu + "3\n");
}

TEST(BooleanScreensTest, PolynomialScreenLineByLine) {
  struct Case {
    std::string m;
    std::string variables;
  };
  const std::vector<Case> cases = {
      {"3", "Vavedete bulev polinom na promenlivite v1, v2, v3\n"},
      {"1", "Vavedete bulev polinom na promenlivite v1\n"},
      {"0", "Vavedete bulev polinom bez promenlivi\n"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> screens = BooleanScreens("1", c.m + "\nv1\n");
    ASSERT_EQ(screens.size(), 5u);
    // v1 is the most significant bit of a position, so for m = 3 it is 1 on positions 4 to 7. With
    // m = 0 there is no v1, and the term counts as 0.
    const std::string vector = c.m == "3" ? "00001111" : c.m == "1" ? "01" : "0";
    EXPECT_EQ(screens[2], kHeader + "Vavedete broia na promenlivite (mejdu 0 i 9): " + c.m + "\n" +
                              c.variables + "? v1\nVektorut na polinoma e: " + vector +
                              "\nNatisnete klavish...");
  }
}

TEST(BooleanScreensTest, PolynomialScreenRefusesBadCountsAndTerms) {
  const std::vector<std::string> screens =
      BooleanScreens("1", "10\n-1\nx\n3\nv1 + v2\nv0\nv1+v2\n");
  ASSERT_EQ(screens.size(), 5u);
  const std::string prompt = "Vavedete broia na promenlivite (mejdu 0 i 9): ";
  EXPECT_EQ(screens[2], kHeader + prompt + "10\nStoinostta triabva da e mejdu 0 i 9.\n" + prompt +
                            "-1\nStoinostta triabva da e mejdu 0 i 9.\n" + prompt +
                            "x\nNevalidno chislo! Opitaite otnovo.\n" + prompt +
                            "3\nVavedete bulev polinom na promenlivite v1, v2, v3\n"
                            "? v1 + v2\nNevaliden chlen: \" v2\"\n"
                            "? v0\nNevaliden chlen: \"v0\"\n"
                            "? v1+v2\nVektorut na polinoma e: 00111100\nNatisnete klavish...");
}

TEST(BooleanScreensTest, VectorScreenWorkedResults) {
  struct Case {
    std::string typed;
    std::string polynomial;
  };
  // A length that is no power of two is cut to the largest one below it: "011" is read as 01,
  // giving v1, and "0110x" as 0110.
  const std::vector<Case> cases = {
      {"1", "1"},
      {"0", "0"},
      {"01", "v1"},
      {"10", "1+v1"},
      {"11", "1"},
      {"00", "0"},
      {"0011", "v1"},
      {"0101", "v2"},
      {"0110", "v1+v2"},
      {"0001", "v1v2"},
      {"0111", "v1+v2+v1v2"},
      {"1000", "1+v1+v2+v1v2"},
      {"00011110", "v1+v2v3"},
      {"01101001", "v1+v2+v3"},
      {"00000001", "v1v2v3"},
      {"11111111", "1"},
      {"10000000", "1+v1+v2+v3+v1v2+v1v3+v2v3+v1v2v3"},
      {"0110100110010110", "v1+v2+v3+v4"},
      {"011", "v1"},
      {"0110 ", "v1+v2"},
      {"0110x", "v1+v2"},
      {"01 10", "v2"},  // the blank's position holds 0
      {std::string(64, '1'), "1"},
      {std::string(126, '0'), "0"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> screens = BooleanScreens("2", c.typed + "\n");
    ASSERT_EQ(screens.size(), 5u) << c.typed;
    // The echo shows the whole line typed, including characters past the part that is converted.
    EXPECT_EQ(screens[2], kHeader + "Vavedete vektor na polinom: " + c.typed +
                              "\nPolinomut e: " + c.polynomial + "\nNatisnete klavish...");
  }
}

TEST(BooleanScreensTest, VectorScreenRefusesAnEmptyLine) {
  // Each empty line is answered within the same screen, so the count of screens stays at five.
  const std::vector<std::string> screens = BooleanScreens("2", "\n\n0110\n");
  ASSERT_EQ(screens.size(), 5u);
  const std::string prompt = "Vavedete vektor na polinom: ";
  EXPECT_EQ(screens[2], kHeader + prompt + "\nVektorut e prazen!\n" + prompt +
                            "\nVektorut e prazen!\n" + prompt +
                            "0110\nPolinomut e: v1+v2\nNatisnete klavish...");
}

}  // namespace
}  // namespace rmcodes::testing
