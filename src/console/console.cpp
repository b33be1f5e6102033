#include "console/console.h"

#include <istream>
#include <ostream>

#include "console/integer_text.h"
#include "console/line_editor.h"
#include "console/terminal.h"

namespace rmcodes {

Console::Console(std::istream& input, std::ostream& output, bool clearWithFormFeed)
    : input_(&input), output_(output), clearWithFormFeed_(clearWithFormFeed) {}

Console::Console(Terminal& terminal, std::ostream& output)
    : terminal_(&terminal), output_(output) {}

void Console::Emit(std::string_view bytes) {
  output_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  for (char c : bytes) {
    if (c == '\n') {
      cursor_.LineEnd();
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      cursor_.Put();
    }
  }
}

void Console::Flush() {
  output_.flush();
}

void Console::ClearScreen() {
  output_ << (clearWithFormFeed_ ? "\f" : "\x1b[H\x1b[2J");
  cursor_.Home();
}

void Console::WriteText(std::string_view text) {
  Emit(text);
}

void Console::WriteChar(char c) {
  Emit(std::string_view(&c, 1));
}

void Console::WriteInteger(std::int32_t value) {
  Emit(std::to_string(value));
}

void Console::WriteLineEnd() {
  Emit("\n");
}

void Console::EndOfInput() {
  inputEnded_ = true;
  finished_ = true;
  exitStatus_ = 1;
}

void Console::ExitWithStatus(int status) {
  finished_ = true;
  exitStatus_ = status;
  Flush();
}

bool Console::TypeLineFromStream() {
  std::string line;
  bool sawLineFeed = false;
  for (int c = input_->get(); c != std::char_traits<char>::eof(); c = input_->get()) {
    if (c == '\n') {
      sawLineFeed = true;
      break;
    }
    // The cap's worth is kept, and one character more, which may be the CR before the LF;
    // the rest of an over-long line is dropped.
    if (line.size() <= LineBuffer::kMaxTyped) {
      line.push_back(static_cast<char>(c));
    }
  }
  if (!sawLineFeed && line.empty()) {
    return false;
  }
  if (!line.empty() && line.back() == '\r' && line.size() <= LineBuffer::kMaxTyped) {
    line.pop_back();
  }
  if (line.size() > LineBuffer::kMaxTyped) {
    line.resize(LineBuffer::kMaxTyped);
  }
  buffer_.Replace(line);
  Emit(line);
  Emit("\n");
  return true;
}

Key Console::ReadKey() {
  for (;;) {
    std::uint8_t byte = 0;
    const int timeout = decoder_.Pending() ? KeyDecoder::kLoneEscapeMs : -1;
    const ByteReadResult got = terminal_->ReadByte(timeout, byte);
    Key key;
    if (got == ByteReadResult::End) {
      return key;  // kind None: no key will come
    }
    key = got == ByteReadResult::Byte ? decoder_.Feed(byte) : decoder_.Wait(timeout);
    if (key.kind != KeyKind::None) {
      return key;
    }
  }
}

bool Console::TypeLineAtTerminal() {
  cursor_.SetWidth(terminal_->Width());
  LineEditor editor(cursor_);
  for (;;) {
    const Key key = ReadKey();
    if (key.kind == KeyKind::None) {
      return false;
    }
    std::string echo;
    const bool ended = editor.Apply(key, echo);
    output_ << echo;
    Flush();
    if (ended) {
      buffer_.Replace(editor.Text());
      return true;
    }
  }
}

bool Console::Ready() {
  if (finished_) {
    return false;
  }
  if (!buffer_.UsedUp()) {
    return true;
  }
  Flush();
  const bool typed = terminal_ != nullptr ? TypeLineAtTerminal() : TypeLineFromStream();
  if (!typed) {
    EndOfInput();
  }
  return typed;
}

IntegerRead Console::ReadInteger() {
  while (Ready() && static_cast<unsigned char>(buffer_.Peek()) <= 32) {
    buffer_.Take();
  }
  if (finished_) {
    return {};
  }
  std::string run;
  while (!buffer_.UsedUp() && static_cast<unsigned char>(buffer_.Peek()) > 32) {
    run.push_back(buffer_.Take());
  }
  const auto value = ParseInteger(run);
  return value ? IntegerRead{true, *value} : IntegerRead{};
}

void Console::SkipLine() {
  while (!finished_ && !buffer_.UsedUp()) {
    if (buffer_.Take() == LineBuffer::kCR) {
      if (!buffer_.UsedUp() && buffer_.Peek() == LineBuffer::kLF) {
        buffer_.Take();
      }
      return;
    }
  }
}

std::string Console::ReadText(int limit) {
  std::string text;
  if (!Ready()) {
    return text;
  }
  while (static_cast<int>(text.size()) < limit && !buffer_.UsedUp() &&
         buffer_.Peek() != LineBuffer::kCR) {
    text.push_back(buffer_.Take());
  }
  return text;
}

char Console::ReadChar() {
  return Ready() ? buffer_.Take() : LineBuffer::kCR;
}

bool Console::AtLineEnd() {
  return !Ready() || buffer_.Peek() == LineBuffer::kCR;
}

void Console::ReadKeyPress() {
  if (finished_) {
    return;
  }
  Flush();
  if (terminal_ == nullptr) {
    return;  // a stream has no keys to press; the pause reads nothing
  }
  if (ReadKey().kind == KeyKind::None) {
    EndOfInput();
  }
}

}  // namespace rmcodes
