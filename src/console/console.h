#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "console/key_decoder.h"
#include "console/line_buffer.h"
#include "console/screen_cursor.h"

namespace rmcodes {

class Terminal;

struct IntegerRead {
  bool valid = false;  // false also when input ended
  std::int32_t value = 0;
};

// The one way any screen reads or writes. Two ports, chosen when it is made: a terminal,
// whose lines the console types itself in raw mode, and a stream, whose input lines are
// taken as typed lines and echoed. When a read needs a line and input has ended, or when the
// user chose to leave, Finished() turns true; every read then returns at once with a neutral
// value, and every screen returns as soon as it sees Finished().
class Console {
 public:
  // Stream port. clearWithFormFeed: ClearScreen writes a form feed instead of the
  // terminal's clearing sequence (for output that is not a terminal).
  Console(std::istream& input, std::ostream& output, bool clearWithFormFeed);
  // Terminal port.
  Console(Terminal& terminal, std::ostream& output);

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
  bool AtLineStart() const { return cursor_.AtLineStart(); }

 private:
  // Makes the buffer hold unread characters, waiting for a typed line when it is used up.
  bool Ready();
  bool TypeLineFromStream();
  bool TypeLineAtTerminal();
  Key ReadKey();
  void EndOfInput();
  void Emit(std::string_view bytes);
  void Flush();

  std::istream* input_ = nullptr;
  Terminal* terminal_ = nullptr;
  std::ostream& output_;
  bool clearWithFormFeed_ = false;
  LineBuffer buffer_;
  ScreenCursor cursor_;
  KeyDecoder decoder_;
  bool finished_ = false;
  bool inputEnded_ = false;
  int exitStatus_ = 0;
};

}  // namespace rmcodes
