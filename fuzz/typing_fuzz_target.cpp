// SPDX-License-Identifier: MIT
// Typing at a terminal: bytes with time passing between them and resizes, through the key
// decoder, the line editor and the screen cursor, with the console's own redraw. What must
// always hold: the stored line is at most 126 printable ASCII characters, and the echo, played
// on a small model of a terminal, shows exactly the prompt and the stored line, with the
// cursor right behind them, at any width from 1 to 200.
//
// Input: byte 0 the first width, byte 1 the prompt's length, then the prompt; then events:
// 0xF0 w resizes to width w, 0xF1 t lets t milliseconds pass, any other byte is typed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"
#include "console/line_editor.h"
#include "console/screen_cursor.h"

namespace {

// The model screen keeps every line, so the redraw may write them all.
constexpr int kAllRows = 1 << 20;

void Check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// A terminal as far as the console's echo needs: printable characters with a pending wrap at
// the last column, line ends, BS, cursor up, cursor to a column, erasing in a row, and
// clearing.
class ScreenModel {
 public:
  explicit ScreenModel(int width) : width_(width) {}

  void Resize(int width) {
    width_ = width;
    column_ = std::min(column_, width_ - 1);
    wrapPending_ = false;
  }

  void Play(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\x1b') {
        i = Escape(bytes, i);
      } else if (c == '\n') {
        ++row_;
        column_ = 0;
        wrapPending_ = false;
      } else if (c == '\b') {
        wrapPending_ = false;
        column_ = std::max(column_ - 1, 0);
      } else {
        Check(c >= 0x20 && c < 0x7F);
        Put(c);
      }
    }
  }

  // The screen shows text from the top-left corner and nothing else, and the next character
  // would go right behind it.
  bool Shows(std::string_view text) const {
    const int rows = static_cast<int>(text.size()) / width_ + 1;
    for (int r = 0; r < std::max(rows, static_cast<int>(cells_.size())); ++r) {
      for (int c = 0; c < width_; ++c) {
        const std::size_t index = static_cast<std::size_t>(r) * width_ + c;
        const char expected = index < text.size() ? text[index] : ' ';
        if (Cell(r, c) != expected) {
          return false;
        }
      }
    }
    const int length = static_cast<int>(text.size());
    return NextRow() == length / width_ && NextColumn() == length % width_;
  }

  int NextColumn() const { return wrapPending_ ? 0 : column_; }
  int NextRow() const { return wrapPending_ ? row_ + 1 : row_; }

 private:
  std::size_t Escape(std::string_view bytes, std::size_t at) {
    Check(at + 1 < bytes.size() && bytes[at + 1] == '[');
    std::size_t i = at + 2;
    int number = 0;
    bool hasNumber = false;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
      number = number * 10 + (bytes[i] - '0');
      hasNumber = true;
      ++i;
    }
    Check(i < bytes.size());
    switch (bytes[i]) {
      case 'G':  // to a column, counted from 1
        Check(hasNumber && number >= 1);
        column_ = std::min(number, width_) - 1;
        wrapPending_ = false;
        break;
      case 'A':
        row_ = std::max(row_ - 1, 0);
        wrapPending_ = false;
        break;
      case 'H':
        row_ = 0;
        column_ = 0;
        wrapPending_ = false;
        break;
      case 'K':  // erase from the cursor to the end of its row, never with a wrap pending
        Check(!hasNumber && !wrapPending_);
        if (row_ < static_cast<int>(cells_.size()) &&
            column_ < static_cast<int>(cells_[static_cast<std::size_t>(row_)].size())) {
          cells_[static_cast<std::size_t>(row_)].resize(static_cast<std::size_t>(column_));
        }
        break;
      case 'J':
        Check(number == 2);
        cells_.clear();
        break;
      default:
        Check(false);
    }
    return i;
  }

  void Put(char c) {
    if (wrapPending_) {
      wrapPending_ = false;
      column_ = 0;
      ++row_;
    }
    SetCell(row_, column_, c);
    if (column_ == width_ - 1) {
      wrapPending_ = true;
    } else {
      ++column_;
    }
  }

  char Cell(int r, int c) const {
    if (r >= static_cast<int>(cells_.size()) ||
        c >= static_cast<int>(cells_[static_cast<std::size_t>(r)].size())) {
      return ' ';
    }
    return cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  }

  void SetCell(int r, int c, char value) {
    if (r >= static_cast<int>(cells_.size())) {
      cells_.resize(static_cast<std::size_t>(r) + 1);
    }
    auto& row = cells_[static_cast<std::size_t>(r)];
    if (c >= static_cast<int>(row.size())) {
      row.resize(static_cast<std::size_t>(c) + 1, ' ');
    }
    row[static_cast<std::size_t>(c)] = value;
  }

  int width_;
  int row_ = 0;
  int column_ = 0;
  bool wrapPending_ = false;
  std::vector<std::string> cells_;
};

int WidthOf(std::uint8_t byte) {
  return 1 + byte % 200;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  int width = WidthOf(data[0]);
  std::size_t at = 2;
  std::string prompt;
  for (int i = 0; i < data[1] % 160 && at < size; ++i, ++at) {
    prompt.push_back(static_cast<char>(0x20 + data[at] % 95));
  }
  rmcodes::ScreenCursor cursor;
  ScreenModel screen(width);
  screen.Play(rmcodes::RedrawScreen(prompt, cursor, width, kAllRows));
  rmcodes::KeyDecoder decoder;
  auto editor = std::make_unique<rmcodes::LineEditor>(cursor);
  const auto apply = [&](rmcodes::Key key) {
    if (key.kind == rmcodes::KeyKind::None) {
      return;
    }
    std::string echo;
    const bool ended = editor->Apply(key, echo);
    screen.Play(echo);
    const std::string_view text = editor->Text();
    Check(text.size() <= rmcodes::LineEditor::kMaxTyped);
    for (char c : text) {
      Check(c >= 0x20 && c < 0x7F);
    }
    if (ended) {
      // A new screen with the same prompt, as the console's next prompt would be.
      editor = std::make_unique<rmcodes::LineEditor>(cursor);
      screen.Play(rmcodes::RedrawScreen(prompt, cursor, width, kAllRows));
    }
    Check(screen.Shows(prompt + std::string(editor->Text())));
    Check(screen.NextColumn() == (cursor.WrapPending() ? 0 : cursor.Column()));
  };
  for (; at < size; ++at) {
    const std::uint8_t byte = data[at];
    if (byte == 0xF0 && at + 1 < size) {
      width = WidthOf(data[++at]);
      screen.Resize(width);
      screen.Play(
          rmcodes::RedrawScreen(prompt + std::string(editor->Text()), cursor, width, kAllRows));
      Check(screen.Shows(prompt + std::string(editor->Text())));
    } else if (byte == 0xF1 && at + 1 < size) {
      apply(decoder.Wait(data[++at]));
    } else {
      apply(decoder.Feed(byte));
      apply(decoder.Resume());
    }
  }
  return 0;
}
