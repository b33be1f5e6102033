#include "console/console.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/integer_text.h"

namespace rmcodes {
namespace {

struct StreamConsole {
  explicit StreamConsole(const std::string& input) : in(input), console(in, out, true) {}
  std::istringstream in;
  std::ostringstream out;
  Console console;
};

TEST(ParseIntegerTest, ReadsTheTypedForms) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  const std::vector<Case> cases = {
      {"0", 0},
      {"42", 42},
      {"+4", 4},
      {"-3", -3},
      {"007", 7},
      {"$3", 3},
      {"$ff", 255},
      {"$7FFFFFFF", 2147483647},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648LL},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$80000000", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"12x", std::nullopt},
      {"abc", std::nullopt},
      {"1.5", std::nullopt},
      {"$g", std::nullopt},
      {"--1", std::nullopt},
      {"1-", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ConsoleTest, ReadIntegerSkipsBlanksAndLineEndsAndLeavesTheRest) {
  StreamConsole s("\n   \n \t 12 rest\n");
  const IntegerRead read = s.console.ReadInteger();
  EXPECT_TRUE(read.valid);
  EXPECT_EQ(read.value, 12);
  EXPECT_EQ(s.console.ReadText(255), " rest");
  EXPECT_TRUE(s.console.AtLineEnd());
  s.console.SkipLine();
  EXPECT_FALSE(s.console.Finished());
  s.console.ReadInteger();
  EXPECT_TRUE(s.console.Finished());
  EXPECT_TRUE(s.console.InputEnded());
  EXPECT_EQ(s.console.ExitStatus(), 1);
}

TEST(ConsoleTest, BadRunIsInvalidAndTheLineCanBeSkipped) {
  StreamConsole s("12x 5\n7\n");
  EXPECT_FALSE(s.console.ReadInteger().valid);
  s.console.SkipLine();
  const IntegerRead next = s.console.ReadInteger();
  EXPECT_TRUE(next.valid);
  EXPECT_EQ(next.value, 7);
}

TEST(ConsoleTest, CharactersLeftInTheLineAnswerTheNextRead) {
  StreamConsole s("01101\n");
  std::string word;
  for (int i = 0; i < 4; ++i) {
    word.push_back(s.console.ReadChar());
  }
  EXPECT_EQ(word, "0110");
  const IntegerRead leftover = s.console.ReadInteger();
  EXPECT_TRUE(leftover.valid);
  EXPECT_EQ(leftover.value, 1);
}

TEST(ConsoleTest, ShortLineGivesItsLineEndAsTwoCharacters) {
  StreamConsole s("10\n11\n");
  std::string word;
  for (int i = 0; i < 6; ++i) {
    word.push_back(s.console.ReadChar());
  }
  EXPECT_EQ(word, "10\r\n11");
}

TEST(ConsoleTest, StreamLinesAreCutDroppedOfTheirCRAndEchoed) {
  struct Case {
    std::string input;
    std::string typed;
  };
  const std::vector<Case> cases = {
      {"abc\r\n", "abc"},
      {"abc", "abc"},  // a last line without a line end
      {std::string(125, 'x') + "\n", std::string(125, 'x')},
      {std::string(126, 'x') + "\n", std::string(126, 'x')},
      {std::string(127, 'x') + "\n", std::string(126, 'x')},
      {std::string(126, 'x') + "\r\n", std::string(126, 'x')},
      {std::string(200, 'x') + "yz\n", std::string(126, 'x')},
  };
  for (const auto& c : cases) {
    StreamConsole s(c.input);
    EXPECT_EQ(s.console.ReadText(255), c.typed);
    EXPECT_EQ(s.out.str(), c.typed + "\n");
    s.console.SkipLine();
    EXPECT_FALSE(s.console.Finished());
    s.console.ReadChar();
    EXPECT_TRUE(s.console.InputEnded()) << "nothing but the one line";
  }
}

// The stream's bytes are typed by the terminal's rules, and what is echoed is the line as
// stored: what the terminal would show once the line is done.
TEST(ConsoleTest, StreamBytesAreTypedAsKeys) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a tab is ignored", "01\t10\n", {"0110"}},
      {"backspace removes the last character",
       "0110\x7f\x7f"
       "11\n",
       {"0111"}},
      {"ctrl+h is a backspace too", "ab\x08\n", {"a"}},
      {"backspace on an empty line",
       "\x7f"
       "a\n",
       {"a"}},
      {"escape clears the line, and escape with a letter is alt with it",
       "ab\x1b\x1b"
       "cd\n",
       {"d"}},
      {"escape at a line end", "abc\x1b\ndef\n", {"", "def"}},
      {"escape at the end of the input", "abc\x1b", {""}},
      {"CR, LF and CR LF each end a line", "a\rb\nc\r\nd\n", {"a", "b", "c", "d"}},
      {"CR-only line ends", "ab\rcd\r", {"ab", "cd"}},
      {"empty lines", "\n\r\n\r", {"", "", ""}},
      {"escape sequences are ignored whole", "a\x1b[A\x1b[15~\x1bOP\x1b[[Eb\n", {"ab"}},
      {"non-ASCII characters are ignored whole", "\xc3\xa9x\xe2\x82\xacy\n", {"xy"}},
      {"a lead byte cut short",
       "\xe9"
       "12\n",
       {"12"}},
      {"other control characters", std::string("a\x01\x04\0b\n", 6), {"ab"}},
  };
  for (const auto& c : cases) {
    StreamConsole s(c.input);
    std::string echoed;
    for (const std::string& line : c.lines) {
      EXPECT_EQ(s.console.ReadText(255), line) << c.name;
      s.console.SkipLine();
      echoed += line + "\n";
    }
    EXPECT_EQ(s.out.str(), echoed) << c.name;
    s.console.ReadChar();
    EXPECT_TRUE(s.console.InputEnded()) << c.name << ": no line more";
  }
}

TEST(ConsoleTest, AStreamLineCutAtTheCapIsNamedOnTheNotes) {
  std::istringstream in("short\n" + std::string(130, 'x') + "\n" + std::string(126, 'y') + "\n" +
                        std::string(127, 'z'));
  std::ostringstream out;
  std::ostringstream notes;
  Console console(in, out, true, &notes);
  for (const std::string& expected : {std::string("short"), std::string(126, 'x'),
                                      std::string(126, 'y'), std::string(126, 'z')}) {
    EXPECT_EQ(console.ReadText(255), expected);
    console.SkipLine();
  }
  EXPECT_EQ(notes.str(),
            "rmcodes: input line 2 holds more than 126 characters; the rest of it was dropped\n"
            "rmcodes: input line 4 holds more than 126 characters; the rest of it was dropped\n");
}

TEST(ConsoleTest, EmptyInputEndsTheFirstRead) {
  StreamConsole s("");
  EXPECT_TRUE(s.console.AtLineEnd());
  EXPECT_TRUE(s.console.InputEnded());
  EXPECT_EQ(s.console.ReadText(255), "");
  s.console.ReadKeyPress();
  EXPECT_EQ(s.out.str(), "");
}

TEST(ConsoleTest, WritesNumbersTextAndClearing) {
  StreamConsole s("");
  s.console.WriteInteger(-2147483647 - 1);
  s.console.WriteChar(' ');
  s.console.WriteInteger(0);
  s.console.WriteText(" ok");
  EXPECT_FALSE(s.console.AtLineStart());
  s.console.WriteLineEnd();
  EXPECT_TRUE(s.console.AtLineStart());
  s.console.ClearScreen();
  EXPECT_EQ(s.out.str(), "-2147483648 0 ok\n\f");
}

TEST(ConsoleTest, ClearingForATerminalHomesAndClears) {
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out, false);
  console.ClearScreen();
  EXPECT_EQ(out.str(), "\x1b[H\x1b[2J");
}

}  // namespace
}  // namespace rmcodes
