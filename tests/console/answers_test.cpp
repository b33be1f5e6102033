// SPDX-License-Identifier: MIT
#include "console/answers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace rmcodes {
namespace {

// Scripts whole typed sessions through a Console on string streams and checks both the value
// returned and the exact transcript. Prompts, echoed lines and refusals share one output stream,
// so their order and line breaks are pinned too. Number reading asks again until a value fits or
// input ends, while vector reading turns raw characters into digits.
struct AnswerRun {
  std::optional<std::int32_t> value;
  std::string output;
};

AnswerRun Answer(const std::string& input, NumberBounds bounds = {}) {
  std::istringstream in(input);
  std::ostringstream out;
  Console console(in, out, true);
  AnswerRun run;
  run.value = ReadNumberAnswer(console, "N: ", bounds);
  run.output = out.str();
  return run;
}

// A blank line is no answer and draws no message: reading goes on to 7 under the same prompt.
TEST(NumberAnswerTest, RefusesBadNumbersOnALineOfTheirOwn) {
  const AnswerRun run = Answer("abc\n$\n-\n99999999999\n   \n 7 tail\n");
  EXPECT_EQ(run.value, 7);
  EXPECT_EQ(run.output,
            "N: abc\nNevalidno chislo! Opitaite otnovo.\n"
            "N: $\nNevalidno chislo! Opitaite otnovo.\n"
            "N: -\nNevalidno chislo! Opitaite otnovo.\n"
            "N: 99999999999\nNevalidno chislo! Opitaite otnovo.\n"
            "N:    \n 7 tail\n");
}

TEST(NumberAnswerTest, RefusesValuesOutsideTheBoundsItNames) {
  const AnswerRun run = Answer("10\n-1\n9\n", {{0, 9}});
  EXPECT_EQ(run.value, 9);
  EXPECT_EQ(run.output,
            "N: 10\nStoinostta triabva da e mejdu 0 i 9.\n"
            "N: -1\nStoinostta triabva da e mejdu 0 i 9.\n"
            "N: 9\n");
  // The first pair is the range accepted, the second the range the message names, so -5 passes
  // although the text says 0 to 30.
  const AnswerRun listing = Answer("31\n-5\n", {{-2147483647 - 1, 30}, {0, 30}});
  EXPECT_EQ(listing.value, -5);
  EXPECT_EQ(listing.output, "N: 31\nStoinostta triabva da e mejdu 0 i 30.\nN: -5\n");
}

TEST(NumberAnswerTest, LeftoverBadCharactersGetTheMessageOnANewLine) {
  std::istringstream in("0110abc\n3\n");
  std::ostringstream out;
  Console console(in, out, true);
  for (int i = 0; i < 4; ++i) {
    console.ReadChar();
  }
  EXPECT_EQ(ReadNumberAnswer(console, "N: "), 3);
  EXPECT_EQ(out.str(), "0110abc\nN: \nNevalidno chislo! Opitaite otnovo.\nN: 3\n");
}

TEST(NumberAnswerTest, EndOfInputGivesNoValue) {
  const AnswerRun run = Answer("x\n");
  EXPECT_FALSE(run.value);
  EXPECT_EQ(run.output, "N: x\nNevalidno chislo! Opitaite otnovo.\nN: ");
}

TEST(VectorAnswerTest, TakesOneCharacterPerPositionAcrossLines) {
  std::istringstream in("1x\n10\n");
  std::ostringstream out;
  Console console(in, out, true);
  std::uint8_t word[6] = {9, 9, 9, 9, 9, 9};
  ASSERT_TRUE(ReadVectorAnswer(console, word, 6));
  // The x and both characters of the line end (CR, LF) count as positions and become 0.
  const std::uint8_t expected[6] = {1, 0, 0, 0, 1, 0};
  EXPECT_TRUE(std::equal(word, word + 6, expected));
  EXPECT_FALSE(ReadVectorAnswer(console, word, 3)) << "the line end, then no more input";
}

}  // namespace
}  // namespace rmcodes
