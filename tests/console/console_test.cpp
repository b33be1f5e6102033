// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/integer_text.h"
#include "console/screen_cursor.h"
#include "console/terminal_port.h"

namespace rmcodes {
namespace {

// Runs Console on input held in strings and on a scripted terminal, checking what is read, what is
// echoed and how the screen is drawn. Stream input goes through the same key rules as a terminal,
// so lines are compared as stored after editing. For the terminal tests, a port replays bytes,
// pauses and redraw requests on a clock that moves only when a byte is asked for, which makes
// timing exact. Some of these tests also attach a second output for the plain transcript, which
// must stay free of editing and redrawing. The last test calls the redraw function directly.
struct StreamConsole {
  explicit StreamConsole(const std::string& input) : in(input), console(in, out, true) {}
  // The streams are declared before the console because members are built in that order and the
  // console is constructed on them.
  std::istringstream in;
  std::ostringstream out;
  Console console;
};

TEST(ParseIntegerTest, ReadsTheTypedForms) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // A sign comes before the $ that marks hexadecimal, and the limits are those of a signed 32-bit
  // number: $80000000 is refused, not wrapped to a negative value.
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
  // The number ends at the blank after 12, and the blank itself stays in the line for the next
  // read.
  EXPECT_EQ(s.console.ReadText(255), " rest");
  EXPECT_TRUE(s.console.AtLineEnd());
  s.console.SkipLine();
  // The last line is used up, yet the console is not finished: the end of input shows only when a
  // read needs another line and finds none.
  EXPECT_FALSE(s.console.Finished());
  s.console.ReadInteger();
  EXPECT_TRUE(s.console.Finished());
  EXPECT_TRUE(s.console.InputEnded());
  EXPECT_EQ(s.console.ExitStatus(), 1);
}

// The run up to the blank is judged whole, so 12x is not read as 12. Skipping the line also drops
// the 5, which would otherwise answer the next read.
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
  // Four characters were taken from 01101, so the last 1 answers here without a new line being
  // read.
  const IntegerRead leftover = s.console.ReadInteger();
  EXPECT_TRUE(leftover.valid);
  EXPECT_EQ(leftover.value, 1);
}

// Six reads take 1, 0, CR, LF, 1, 1: the line end comes out as CR LF although the input has only
// LF.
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
  // A line holds at most 126 characters. A CR before the LF is not counted, so 126 characters with
  // CR LF are kept whole, while the 127th character is dropped.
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
    // The limit of 255 asked for here is above the line's own cap, so any cut comes from the cap.
    EXPECT_EQ(s.console.ReadText(255), c.typed);
    EXPECT_EQ(s.out.str(), c.typed + "\n");
    s.console.SkipLine();
    EXPECT_FALSE(s.console.Finished());
    // Another read must find the end of input: the characters past the cap are dropped and do not
    // turn into a second line.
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
  // Some literals are split in two because a hex escape takes every hex digit after it: \x7f
  // followed directly by 11 would be one escape. In the escape case, the first Esc clears ab, the
  // second joins c as alt+c and is ignored, and only d is left.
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
      // Reading the text leaves the line end in place, so each line has to be skipped before the
      // next can be read.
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
  Console console(in, out, true, notes);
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
  // Asking whether the line is at its end already needs a line, so this call alone meets the end
  // of input. Later reads return at once with nothing and echo nothing.
  EXPECT_TRUE(s.console.AtLineEnd());
  EXPECT_TRUE(s.console.InputEnded());
  EXPECT_EQ(s.console.ReadText(255), "");
  s.console.ReadKeyPress();
  EXPECT_EQ(s.out.str(), "");
}

TEST(ConsoleTest, WritesNumbersTextAndClearing) {
  StreamConsole s("");
  // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an int.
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

// The constructor's third argument picks how the screen is cleared: true writes a form feed, as in
// the test above, false writes the home and erase sequences.
TEST(ConsoleTest, ClearingForATerminalHomesAndClears) {
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out, false);
  console.ClearScreen();
  EXPECT_EQ(out.str(), "\x1b[H\x1b[2J");
}

// A terminal port played from a script: bytes, pauses and redraws, on a clock of its own.
struct ScriptedTerminal {
  struct Event {
    enum Kind { Bytes, Pause, Redraw } kind;
    std::string bytes;
    int ms = 0;
  };
  std::vector<Event> events;
  std::size_t next = 0;
  std::size_t offset = 0;  // into the bytes of the next event
  // The time the port reports; it moves only inside Read, so no test waits in real time.
  std::int64_t now = 0;
  // Scripted silence not yet spent, in ms. It outlives a timeout, so one long pause can span
  // several reads.
  std::int64_t pause = 0;
  int width = 80;
  int rows = 24;

  // Plays the next step of the script. Pauses in a row are added up first, then set against the
  // timeout; a negative timeout waits out the whole pause.
  static ByteReadResult Read(void* context, int timeoutMs, std::uint8_t& byte) {
    auto& t = *static_cast<ScriptedTerminal*>(context);
    while (t.next < t.events.size() && t.events[t.next].kind == Event::Pause) {
      t.pause += t.events[t.next++].ms;
    }
    // A pause as long as the timeout counts as a timeout. With a timeout of 100, a pause of 60
    // moves the clock by 60 and delivers the byte, while a pause of 100 moves it by 100 and
    // reports a timeout.
    if (timeoutMs >= 0 && t.pause >= timeoutMs) {
      t.now += timeoutMs;
      t.pause -= timeoutMs;
      return ByteReadResult::Timeout;
    }
    t.now += t.pause;
    t.pause = 0;
    if (t.next == t.events.size()) {
      return ByteReadResult::End;
    }
    const Event& event = t.events[t.next];
    // A redraw carries no bytes, so it has to be handled before the byte lookup below.
    if (event.kind == Event::Redraw) {
      ++t.next;
      return ByteReadResult::Redraw;
    }
    byte = static_cast<std::uint8_t>(event.bytes[t.offset++]);
    // The event is left only after its last byte; until then the offset keeps the place between
    // calls. A Bytes event therefore needs at least one byte.
    if (t.offset == event.bytes.size()) {
      ++t.next;
      t.offset = 0;
    }
    return ByteReadResult::Byte;
  }

  TerminalPort Port() {
    TerminalPort port;
    // The callbacks reach the script through this pointer, so the terminal must stay in place
    // while a console uses its port.
    port.context = this;
    port.readByte = Read;
    port.error = [](void*) { return 0; };
    port.width = [](void* context) { return static_cast<ScriptedTerminal*>(context)->width; };
    port.rows = [](void* context) { return static_cast<ScriptedTerminal*>(context)->rows; };
    port.nowMs = [](void* context) { return static_cast<ScriptedTerminal*>(context)->now; };
    return port;
  }
};

using Event = ScriptedTerminal::Event;

// Returns the line a user gets by typing the events; what is drawn on the screen is not looked at.
std::string TypedAtTerminal(const std::vector<Event>& events) {
  ScriptedTerminal terminal{events};
  std::ostringstream screen;
  Console console(terminal.Port(), ByteOutput(screen));
  return console.ReadText(126);
}

TEST(ConsoleAtATerminalTest, TheLoneEscWaitCountsFromTheEscsArrival) {
  // A redraw arrives every 30 ms, less than the wait for a lone Esc. If each one restarted the
  // wait, it would never run out, and the Esc would join the x as alt+x, leaving abcyz.
  std::vector<Event> storm = {{Event::Bytes, "abc"}, {Event::Bytes, "\x1b"}};
  for (int i = 0; i < 20; ++i) {
    storm.push_back({Event::Pause, "", 30});
    storm.push_back({Event::Redraw, ""});
  }
  storm.push_back({Event::Bytes, "xyz\r"});
  EXPECT_EQ(TypedAtTerminal(storm), "xyz") << "Esc in a resize storm";

  struct Case {
    int gapMs;
    std::string typed;
  };
  // At 99 ms the bytes still form a cursor key, which is ignored, and 12 stays. At 100 ms the Esc
  // stands alone and clears the line, so [A is typed as text.
  for (const Case& c : std::vector<Case>{{0, "12"}, {60, "12"}, {99, "12"}, {100, "[A"}}) {
    EXPECT_EQ(TypedAtTerminal(
                  {{Event::Bytes, "12\x1b"}, {Event::Pause, "", c.gapMs}, {Event::Bytes, "[A\r"}}),
              c.typed)
        << "a cursor key's bytes " << c.gapMs << " ms apart";
  }
}

TEST(ConsoleAtATerminalTest, StandardOutputElsewhereGetsThePipedTranscript) {
  ScriptedTerminal terminal{{{Event::Bytes, "ab\x7f"}, {Event::Redraw, ""}, {Event::Bytes, "c\r"}}};
  std::ostringstream screen;
  std::ostringstream transcript;
  Console console(terminal.Port(), ByteOutput(screen), ByteOutput(transcript));
  console.ClearScreen();
  console.WriteText("Vashiat izbor: ");
  EXPECT_EQ(console.ReadText(126), "ac");
  console.WriteText("x");
  console.WriteLineEnd();
  // The line was just ended, so this adds nothing: both outputs finish with a single line end
  // after x.
  console.EndOutputLine();
  console.ExitWithStatus(0);
  EXPECT_EQ(transcript.str(), "\fVashiat izbor: ac\nx\n");
  // The screen shows the editing: b is rubbed out with backspace, blank, backspace, then the
  // redraw clears and writes the prompt with the a that is left. The transcript has only the
  // finished line ac.
  EXPECT_EQ(screen.str(), "\x1b[H\x1b[2JVashiat izbor: ab\b \b\x1b[H\x1b[2JVashiat izbor: ac\nx\n");
}

// On a 10 x 4 screen the prompt and a typed line of 36 characters take six rows: the line's
// start has scrolled above the top row, and Esc draws the screen again, the prompt in view.
TEST(ConsoleAtATerminalTest, ErasingALineTallerThanTheScreenDrawsItAgain) {
  ScriptedTerminal terminal{{{Event::Bytes, std::string(36, 'a') + "\x1b"},
                             {Event::Pause, "", KeyDecoder::kLoneEscapeMs},
                             {Event::Bytes, "5\r"}}};
  terminal.width = 10;
  terminal.rows = 4;
  std::ostringstream screen;
  Console console(terminal.Port(), ByteOutput(screen));
  console.ClearScreen();
  console.WriteText("      5 -- Izhod\n\nVashiat izbor: ");
  EXPECT_EQ(console.ReadText(126), "5");
  // At width 10, the menu line takes two rows (the second is " Izhod"), the empty line one and the
  // 15-character prompt two. The last four of these five rows fit, so the redraw starts in the
  // middle of the menu line.
  EXPECT_TRUE(screen.str().ends_with(std::string(kClearScreen) + " Izhod\n\nVashiat izbor: 5\n"))
      << screen.str();
}

// A key the full line refuses rings the bell on the screen; the transcript keeps the line.
TEST(ConsoleAtATerminalTest, AKeyRefusedAtTheCapRingsTheBell) {
  // The line takes 126 of the 128 letters and refuses two. Backspace leaves 125, which makes room
  // for the b.
  ScriptedTerminal terminal{{{Event::Bytes, std::string(128, 'a') + "\x7f" + "b\r"}}};
  std::ostringstream screen;
  std::ostringstream transcript;
  Console console(terminal.Port(), ByteOutput(screen), ByteOutput(transcript));
  EXPECT_EQ(console.ReadText(126), std::string(125, 'a') + "b");
  console.ExitWithStatus(0);
  const std::string shown = screen.str();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\a'), 2) << "two keys refused";
  EXPECT_EQ(transcript.str(), std::string(125, 'a') + "b\n");
}

TEST(RedrawScreenTest, WritesTheLastScreenfulAtTheNewWidth) {
  struct Case {
    std::string shown;
    int width;
    int rows;
    std::string kept;
  };
  // Rows are counted after wrapping: at width 5, abcdefghijkl fills the rows abcde, fghij and kl,
  // and the last two are kept.
  const std::vector<Case> cases = {
      {"l1\nl2\nl3\nl4\nVashiat izbor: ab", 80, 3, "l3\nl4\nVashiat izbor: ab"},
      {"l1\nl2\n", 80, 2, "l2\n"},  // the cursor's empty line is one of the rows
      {"l1\nl2", 80, 5, "l1\nl2"},
      {"abcdefghijkl", 5, 2, "fghijkl"},
      {"abcde\nxy", 5, 1, "xy"},  // a full line's end is its pending wrap, not a second line
      {"abcde\nxy", 5, 2, "abcde\nxy"},
  };
  for (const Case& c : cases) {
    ScreenCursor cursor;
    EXPECT_EQ(RedrawScreen(c.shown, cursor, c.width, c.rows), std::string(kClearScreen) + c.kept)
        << c.shown << " at " << c.width << " x " << c.rows;
  }
  std::string history;
  for (int i = 0; i < 3000; ++i) {
    history += "Nevalidno chislo! Opitaite otnovo.\nVashiat izbor: x\n";
  }
  ScreenCursor cursor;
  // A height of 0 means it is unknown. The history has 6000 lines, far more than the redraw may
  // keep in that case.
  const std::string redrawn = RedrawScreen(history, cursor, 80, 0);
  // When the height cannot be told: the cursor's line and the lines before it, a hundred in all.
  EXPECT_EQ(std::count(redrawn.begin(), redrawn.end(), '\n'), kRedrawRowsUnknownHeight - 1);
  EXPECT_TRUE(redrawn.ends_with("Vashiat izbor: x\n"));
}

}  // namespace
}  // namespace rmcodes
