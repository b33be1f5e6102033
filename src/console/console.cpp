#include "console/console.h"

#include <cstring>
#include <ostream>

#include "console/integer_text.h"
#include "console/terminal.h"

namespace rmcodes {

namespace {

std::string OverflowNote(int line) {
  return "rmcodes: input line " + std::to_string(line) + " holds more than " +
         std::to_string(LineBuffer::kMaxTyped) + " characters; the rest of it was dropped\n";
}

}  // namespace

Console::Console(ByteInput input, ByteOutput output, bool clearWithFormFeed, std::ostream* notes)
    : input_(input), output_(output), clearWithFormFeed_(clearWithFormFeed), notes_(notes) {}

Console::Console(Terminal& terminal, ByteOutput output, NoteSink note)
    : input_(-1), terminal_(&terminal), output_(output), note_(note) {}

void Console::Emit(std::string_view bytes) {
  output_.Write(bytes);
  cursor_.Follow(bytes);
  if (terminal_ != nullptr) {
    shown_.append(bytes);
  }
}

void Console::Flush() {
  if (!output_.Flush() && failure_.empty()) {
    Fail("cannot write the output", output_.Error());
  }
}

void Console::Fail(std::string_view what, int error) {
  failure_ = what;
  if (error != 0) {
    failure_ += ": ";
    failure_ += std::strerror(error);
  }
  finished_ = true;
  exitStatus_ = 1;
}

void Console::ClearScreen() {
  output_.Write(clearWithFormFeed_ ? "\f" : kClearScreen);
  cursor_.Home();
  shown_.clear();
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

void Console::EndOutputLine() {
  if (!cursor_.AtLineStart()) {
    WriteLineEnd();
  }
  Flush();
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

void Console::Redraw() {
  std::string shown = shown_;
  if (typing_ != nullptr) {
    shown.append(typing_->Text());
  }
  output_.Write(RedrawScreen(shown, cursor_, terminal_->Width()));
  Flush();
}

// The next key from the port. The stream port has no time: a key begun when the input ends
// is settled as after a long wait, so a last Esc stands alone.
Key Console::ReadKey() {
  for (;;) {
    Key key = decoder_.Resume();
    if (key.kind != KeyKind::None) {
      return key;
    }
    std::uint8_t byte = 0;
    const int timeout = decoder_.Pending() ? KeyDecoder::kLoneEscapeMs : -1;
    const ByteReadResult got =
        terminal_ != nullptr ? terminal_->ReadByte(timeout, byte) : input_.Read(byte);
    switch (got) {
      case ByteReadResult::Byte:
        key = decoder_.Feed(byte);
        // The LF of a CR LF begins no line.
        lineStarted_ = lineStarted_ || key.kind != KeyKind::None || decoder_.Pending();
        break;
      case ByteReadResult::Timeout:
        key = decoder_.Wait(timeout);
        break;
      case ByteReadResult::Redraw:
        Redraw();
        if (finished_) {
          return {};
        }
        continue;
      case ByteReadResult::End:
        key = decoder_.Wait(KeyDecoder::kLoneEscapeMs);
        if (key.kind == KeyKind::None) {
          return key;  // no key will come
        }
        break;
      case ByteReadResult::Error:
        Fail("cannot read the input", terminal_ != nullptr ? terminal_->Error() : input_.Error());
        return {};
    }
    if (key.kind != KeyKind::None) {
      return key;
    }
  }
}

bool Console::EditLine(LineEditor& editor) {
  const bool atTerminal = terminal_ != nullptr;
  lineStarted_ = false;
  for (;;) {
    const Key key = ReadKey();
    if (key.kind == KeyKind::None) {
      // In a stream, a last line without a line end is still a line.
      return !atTerminal && !finished_ && lineStarted_;
    }
    std::string echo;
    const bool ended = editor.Apply(key, echo);
    if (atTerminal) {
      output_.Write(echo);
      Flush();
      if (finished_) {
        return false;
      }
    }
    if (ended) {
      return true;
    }
  }
}

bool Console::TypeLine() {
  const bool atTerminal = terminal_ != nullptr;
  if (atTerminal) {
    cursor_.SetWidth(terminal_->Width());
  }
  // The stream's typing is echoed only when the line is done, so it moves no cursor before.
  ScreenCursor unseen;
  LineEditor editor(atTerminal ? cursor_ : unseen);
  typing_ = &editor;  // a redraw shows the line as typed so far
  const bool typed = EditLine(editor);
  typing_ = nullptr;
  if (!typed) {
    return false;
  }
  ++linesRead_;
  if (atTerminal) {
    if (editor.Overflowed() && note_ != nullptr) {
      note_(OverflowNote(linesRead_));
    }
    shown_.append(editor.Text());
    shown_.push_back('\n');
  } else {
    if (editor.Overflowed() && notes_ != nullptr) {
      *notes_ << OverflowNote(linesRead_);
      notes_->flush();
    }
    Emit(editor.Text());
    Emit("\n");
  }
  buffer_.Replace(editor.Text());
  return true;
}

bool Console::Ready() {
  if (finished_) {
    return false;
  }
  if (!buffer_.UsedUp()) {
    return true;
  }
  Flush();
  if (finished_) {
    return false;
  }
  const bool typed = TypeLine();
  if (!typed && !finished_) {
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
  if (terminal_ == nullptr || finished_) {
    return;  // a stream has no keys to press; the pause reads nothing
  }
  if (ReadKey().kind == KeyKind::None && !finished_) {
    EndOfInput();
  }
}

}  // namespace rmcodes
