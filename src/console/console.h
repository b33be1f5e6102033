// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "console/byte_io.h"
#include "console/key_decoder.h"
#include "console/line_buffer.h"
#include "console/line_editor.h"
#include "console/screen_cursor.h"
#include "console/terminal_port.h"

namespace rmcodes {

struct IntegerRead {
  bool valid = false;  // false also when input ended
  std::int32_t value = 0;
};

// The one way any screen reads or writes. Two ports, chosen when it is made: a terminal,
// whose lines the console types itself in raw mode, and a stream, whose bytes are typed by
// the same rules and echoed a line at a time. Both read keys through one key decoder and one
// line editor. When a read needs a line and input has ended, when a read or a write fails, or
// when the user chose to leave, Finished() turns true; every read then returns at once with a
// neutral value, and every screen returns as soon as it sees Finished().
class Console {
 public:
  // Stream port. clearWithFormFeed: ClearScreen writes a form feed instead of the
  // terminal's clearing sequence (for output that is not a terminal). notes, when given,
  // hears of input lines cut at the cap, each note written at once.
  Console(ByteInput input, ByteOutput output, bool clearWithFormFeed,
          std::optional<ByteOutput> notes = {});
  // Hears of a typed line cut at the cap, at the terminal port. A plain function: a stream
  // would bring all of the iostreams into the web page.
  using NoteSink = void (*)(std::string_view note);
  // Terminal port: the screens go to `screen`. transcript, when given, receives what the
  // stream port would write for the same dialogue (standard output that is not the terminal).
  Console(Terminal& terminal, ByteOutput screen, std::optional<ByteOutput> transcript = {},
          NoteSink note = nullptr);
  Console(TerminalPort port, ByteOutput screen, std::optional<ByteOutput> transcript = {},
          NoteSink note = nullptr);

  void ClearScreen();
  void WriteText(std::string_view text);
  void WriteChar(char c);
  void WriteInteger(std::int32_t value);
  void WriteLineEnd();

  IntegerRead ReadInteger();
  void SkipLine();
  std::string ReadText(int limit);
  char ReadChar();
  bool AtLineEnd();
  void ReadKeyPress();

  void ExitWithStatus(int status);
  bool Finished() const { return finished_; }
  bool InputEnded() const { return inputEnded_; }
  int ExitStatus() const { return exitStatus_; }
  // Why the run failed (a read or a write), or empty.
  const std::string& Failure() const { return failure_; }
  bool AtLineStart() const { return cursor_.AtLineStart(); }
  // Ends the output line when the cursor stands inside one, so that what follows on another
  // stream starts on a line of its own.
  void EndOutputLine();

 private:
  // Makes the buffer hold unread characters, waiting for a typed line when it is used up.
  bool Ready();
  bool TypeLine();
  // Applies keys to the editor until the line ends; false when no line came.
  bool EditLine(LineEditor& editor);
  Key ReadKey();
  void Redraw();
  void EndOfInput();
  void Fail(std::string_view what, int error);
  void Emit(std::string_view bytes);
  void Flush();

  ByteInput input_;
  bool atTerminal_ = false;
  TerminalPort port_;
  ByteOutput output_;
  std::optional<ByteOutput> transcript_;
  // When the last byte of the key being decoded came: a lone Esc is told from the start of a
  // sequence by the time since then, however often a redraw interrupts the wait.
  std::int64_t lastByteMs_ = 0;
  bool clearWithFormFeed_ = false;
  std::optional<ByteOutput> notes_;
  NoteSink note_ = nullptr;
  LineBuffer buffer_;
  ScreenCursor cursor_;
  KeyDecoder decoder_;
  // What the terminal shows since it was last cleared, and the line being typed, if any:
  // drawn again after a resize or a resumption.
  std::string shown_;
  const LineEditor* typing_ = nullptr;
  bool lineStarted_ = false;  // a byte of the line being typed has been read
  int linesRead_ = 0;
  bool finished_ = false;
  bool inputEnded_ = false;
  int exitStatus_ = 0;
  std::string failure_;
};

}  // namespace rmcodes
