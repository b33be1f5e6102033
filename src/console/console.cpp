// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <algorithm>
#include <cstring>

#include "console/integer_text.h"

namespace rmcodes {

namespace {

std::string OverflowNote(int line) {
  return "rmcodes: input line " + std::to_string(line) + " holds more than " +
         std::to_string(LineBuffer::kMaxTyped) + " characters; the rest of it was dropped\n";
}

}  // namespace

Console::Console(ByteInput input, ByteOutput output, bool clearWithFormFeed,
                 std::optional<ByteOutput> notes)
    : input_(input), output_(output), clearWithFormFeed_(clearWithFormFeed), notes_(notes) {}

Console::Console(Terminal& terminal, ByteOutput screen, std::optional<ByteOutput> transcript,
                 NoteSink note)
    : Console(PortOf(terminal), screen, transcript, note) {}

Console::Console(TerminalPort port, ByteOutput screen, std::optional<ByteOutput> transcript,
                 NoteSink note)
    : input_(-1),
      atTerminal_(true),
      port_(port),
      output_(screen),
      transcript_(transcript),
      note_(note) {}

void Console::Emit(std::string_view bytes) {
  output_.Write(bytes);
  cursor_.Follow(bytes);
  if (atTerminal_) {
    shown_.append(bytes);
  }
  if (transcript_) {
    transcript_->Write(bytes);
  }
}

void Console::Flush() {
  const bool written = output_.Flush();
  const bool transcribed = !transcript_ || transcript_->Flush();
  if (failure_.empty()) {
    if (!written) {
      Fail("cannot write the output", output_.Error());
    } else if (!transcribed) {
      Fail("cannot write the output", transcript_->Error());
    }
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
  if (transcript_) {
    transcript_->Write("\f");
  }
  cursor_.Home();
  if (atTerminal_) {
    // What follows is wrapped and scrolled at the screen's size, erasures included.
    cursor_.SetWidth(port_.width(port_.context));
    cursor_.SetHeight(port_.rows(port_.context));
  }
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
    output_.Write("\n");  // the screen's affair: a transcript keeps the dialogue as it was
    cursor_.LineEnd();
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
  output_.Write(
      RedrawScreen(shown, cursor_, port_.width(port_.context), port_.rows(port_.context)));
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
    int timeout = -1;
    if (atTerminal_ && decoder_.Pending()) {
      const std::int64_t waited = port_.nowMs(port_.context) - lastByteMs_;
      timeout = static_cast<int>(std::clamp<std::int64_t>(KeyDecoder::kLoneEscapeMs - waited, 0,
                                                          KeyDecoder::kLoneEscapeMs));
    }
    const ByteReadResult got =
        atTerminal_ ? port_.readByte(port_.context, timeout, byte) : input_.Read(byte);
    switch (got) {
      case ByteReadResult::Byte:
        if (atTerminal_) {
          lastByteMs_ = port_.nowMs(port_.context);
        }
        key = decoder_.Feed(byte);
        // The LF of a CR LF begins no line.
        lineStarted_ = lineStarted_ || key.kind != KeyKind::None || decoder_.Pending();
        break;
      case ByteReadResult::Timeout: {
        const std::int64_t waited = port_.nowMs(port_.context) - lastByteMs_;
        key = decoder_.Wait(static_cast<int>(std::min<std::int64_t>(waited, 1 << 30)));
        break;
      }
      case ByteReadResult::LoneEscape:
        key = decoder_.Wait(KeyDecoder::kLoneEscapeMs);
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
        Fail("cannot read the input", atTerminal_ ? port_.error(port_.context) : input_.Error());
        return {};
    }
    if (key.kind != KeyKind::None) {
      return key;
    }
  }
}

bool Console::EditLine(LineEditor& editor) {
  const bool atTerminal = atTerminal_;
  lineStarted_ = false;
  for (;;) {
    const Key key = ReadKey();
    if (key.kind == KeyKind::None) {
      // In a stream, a last line without a line end is still a line.
      return !atTerminal && !finished_ && lineStarted_;
    }
    std::string echo;
    // A key the full line refuses rings the terminal's bell, as line editors do; the stream
    // port echoes nothing of its typing.
    if (key.kind == KeyKind::Printable && editor.Full()) {
      echo.push_back('\a');
    }
    const bool ended = editor.Apply(key, echo);
    if (atTerminal) {
      if (editor.TakeRedraw()) {
        Redraw();  // the line's start lies above the top row: shown again as it now is
      } else {
        output_.Write(echo);
        Flush();
      }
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
  const bool atTerminal = atTerminal_;
  if (atTerminal) {
    cursor_.SetWidth(port_.width(port_.context));
    cursor_.SetHeight(port_.rows(port_.context));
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
    if (transcript_) {
      transcript_->Write(editor.Text());  // each line as stored, as the stream port echoes it
      transcript_->Write("\n");
    }
  } else {
    if (editor.Overflowed() && notes_) {
      notes_->Write(OverflowNote(linesRead_));
      notes_->Flush();  // a failure here has nowhere to be told, and ends no dialogue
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
  if (!atTerminal_ || finished_) {
    return;  // a stream has no keys to press; the pause reads nothing
  }
  if (ReadKey().kind == KeyKind::None && !finished_) {
    EndOfInput();
  }
}

}  // namespace rmcodes
