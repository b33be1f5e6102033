// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue.h"

namespace rmcodes::testing {
namespace {

// Runs the second-type decoding screen through scripted dialogues and compares the text it prints.
// SecondTypeScreen wraps the answers in the menu choice that opens the screen and the one that
// ends the run, then hands back the second screen of the output. The tests cover decoded and
// undecodable words, how the characters of a word are taken from the input, and the repeated
// prompt after a refused number of variables.
const std::string kHeader = "                  Kodove na Rid-Maler\n\n";
const std::string kUndecodable = "Vektorut ne moje da bude ednoznachno dekodiran!";
const std::string kDecoded = "Vektorut e uspeshno dekodiran: ";

std::string SecondTypeScreen(const std::string& answers) {
  // The answers must end with their own line end, or the closing 5 would join the last of them.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  const auto run = RunDialogue("4\n" + answers + "5\n");
  EXPECT_EQ(run.status, 0) << answers;
  const auto screens = Screens(run.output);
  // With no second screen an empty string comes back, so the caller's comparison fails instead of
  // reading past the end.
  return screens.size() > 1 ? screens[1] : "";
}

TEST(SecondTypeScreenTest, WorkedCases) {
  struct Case {
    std::string m;
    std::string word;
    std::string result;
  };
  // The result need not be a codeword. At m = 3 the word 10000000 has odd parity on the single
  // 3-flat, so every 2-flat, pair and position votes 1 and all eight bits are inverted. The m = 6
  // word with seven ones has 2^(6-3) - 1 errors against the zero word, and still comes back as
  // zeros.
  const std::vector<Case> cases = {
      {"4", "0000000000000000", kDecoded + "0000000000000000"},
      {"4", "0011011100111100", kDecoded + "0011001100111100"},
      {"4", "1011001100111100", kDecoded + "0011001100111100"},
      {"4", "1111001110000110", kDecoded + "1111001110100110"},
      {"4", "1100000000000000", kDecoded + "0011111111111111"},
      {"4", "1000000000000001", kDecoded + "0111111111111110"},
      {"4", "1111111111111111", kDecoded + "1111111111111111"},
      {"5", "11010110000101100101011010101011", kDecoded + "01010110010101100101011010101001"},
      {"6", "1110111111010000100011000100001101010101000110100100011001101000",
       kDecoded + "1111111111110000110011001100001101010101010110100110011001101001"},
      {"6", "0110100010000000100000000000000010000000000000000000000000000001",
       kDecoded + std::string(64, '0')},
      {"3", "10000000", kDecoded + "01111111"},
      {"3", "11000000", kDecoded + "11000000"},
      {"2", "0110", kUndecodable},
      {"1", "01", kUndecodable},
      {"0", "1", kUndecodable},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SecondTypeScreen(c.m + "\n" + c.word + "\n"),
              kHeader + "Vavedete broia na promenlivite m (4<=m<=6): " + c.m +
                  "\nStepenta e 2.\nVavedete vektor za dekodirane: " + c.word + "\n" + c.result +
                  "\nNatisnete klavish...")
        << c.m << " " << c.word;
  }
}

TEST(SecondTypeScreenTest, WordAcrossLinesAndCharactersLeftForTheMenu) {
  // 0000 and its line end are positions 0..5; the next line gives positions 6..15.
  const std::string screen = SecondTypeScreen("4\n0000\n0000000000\n");
  EXPECT_NE(screen.find("dekodirane: 0000\n0000000000\n" + kDecoded + "0000000000000000"),
            std::string::npos)
      << screen;
  // Twenty characters: the last four and the line end are the main menu's: 5 ends the run.
  const auto run = RunDialogue("4\n4\n0000000000000000  5 \n");
  EXPECT_EQ(run.status, 0);
  // No closing 5 was added to this script, so the run can end before its input does only if the
  // menu received the 5 left over from the word's line.
  EXPECT_FALSE(run.inputEnded);
}

TEST(SecondTypeScreenTest, RefusesNumbersOfVariablesBeyondTheStorage) {
  const std::string screen = SecondTypeScreen("10\n-1\n2\n0000\n");
  const std::string prompt = "Vavedete broia na promenlivite m (4<=m<=6): ";
  // Both refusals lead back to the same prompt, and the accepted 2 carries on to the word, which
  // is undecodable because two variables give no 3-flat.
  EXPECT_EQ(screen, kHeader + prompt + "10\nStoinostta triabva da e mejdu 0 i 9.\n" + prompt +
                        "-1\nStoinostta triabva da e mejdu 0 i 9.\n" + prompt +
                        "2\nStepenta e 2.\nVavedete vektor za dekodirane: 0000\n" + kUndecodable +
                        "\nNatisnete klavish...");
}

}  // namespace
}  // namespace rmcodes::testing
